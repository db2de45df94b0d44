#pragma once
// The process's own resident sizes, read from /proc, for the benchmarks that report memory.
#include <fstream>
#include <string>

namespace bench {

// The peak resident size is reset, so that what follows is measured on its own.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A size line of /proc/self/status ("VmRSS:", "VmHWM:"), MB.
inline double ResidentMB(const char *key)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::string(key).size())) / 1024.0;
    return 0;
}

} // namespace bench
