#pragma once
// A content file or resource that cannot be used: what() is "<resource>: <problem>".
#include <stdexcept>
#include <string>
#include <utility>

class ContentError : public std::runtime_error {
public:
    ContentError(std::string resource, std::string problem)
        : std::runtime_error(resource + ": " + problem), resource_(std::move(resource)), problem_(std::move(problem)) {}

    const std::string& resource() const { return resource_; }
    const std::string& problem() const { return problem_; }

private:
    std::string resource_;
    std::string problem_;
};
