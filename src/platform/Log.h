#pragma once
// A logging front whose every operation is silent: call sites keep their diagnostics in the code
// without writing them anywhere.
#include <string>

#include "engine/core/Component.h"

class Log : public kx::Component {
public:
    static void Info(const std::string&) {}
    static void Warning(const std::string&) {}
    static void Error(const std::string&) {}
    static void Red(const std::string&) {}
    static void Green(const std::string&) {}
    static void Blue(const std::string&) {}
    static void Yellow(const std::string&) {}
    static void White(const std::string&) {}
    static void Magenta(const std::string&) {}
    static void Black(const std::string&) {}
    static void WithSize(const std::string&, int) {}
};
