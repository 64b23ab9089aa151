#pragma once
// Templates by name: the content records name their templates ("coin", "wall_plain") and the
// code that makes objects looks them up here.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Template.h"

namespace kx {

class TemplateLibrary {
public:
    // Adds or replaces the template of that name.
    void Add(Template t);
    // Null when no template has that name.
    const Template* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // In sorted order.
    std::vector<std::string> names() const;
    int size() const { return static_cast<int>(templates_.size()); }

private:
    std::map<std::string, Template, std::less<>> templates_;
};

}  // namespace kx
