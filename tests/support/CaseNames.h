#pragma once
// The name GoogleTest gives each case of a table test: the case's own `name`, with every
// character a test name cannot hold turned into '_'.
#include <cctype>
#include <string>

namespace zt {

struct CaseName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo &param) const
    {
        std::string n;
        for (const char *c = param.param.name; *c; ++c)
            n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return n;
    }
};

} // namespace zt
