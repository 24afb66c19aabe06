#pragma once
// The readable name of a type ("BoardManager", "rt::Label") for logs and created objects.
#include <string>
#include <typeinfo>

std::string DemangleTypeName(const char* mangled);

template <typename T>
std::string TypeName() {
    return DemangleTypeName(typeid(T).name());
}
