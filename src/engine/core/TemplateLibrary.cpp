/*
 * Stores templates in a sorted map under their own names, so a second Add with the same name
 * replaces the first.
 */
#include "engine/core/TemplateLibrary.h"

namespace kx {

void TemplateLibrary::Add(Template t) {
    // Copied out beforehand, because moving t into the map takes its name along.
    std::string key = t.name();
    templates_.insert_or_assign(std::move(key), std::move(t));
}

const Template* TemplateLibrary::Find(std::string_view name) const {
    const auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(templates_.size());
    for (const auto& [name, t] : templates_) out.push_back(name);
    return out;
}

}  // namespace kx
