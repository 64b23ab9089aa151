#pragma once
// The full name of a class, namespace included, with a point between the parts: "CV.TimeManager".
#include <string>
#include <typeinfo>

namespace TypeName {

std::string FullClassName(const std::type_info& type);

template <class T>
const std::string& FullClassName() {
    static const std::string name = FullClassName(typeid(T));
    return name;
}

}  // namespace TypeName
