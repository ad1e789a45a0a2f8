#pragma once

#include <cstddef>
#include <fstream>
#include <malloc.h>
#include <string>

// What the process really holds, from the kernel's accounting of its resident pages (Linux).
namespace ProcessMemory {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline std::size_t statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ':', 0) == 0)
            return std::stoul(line.substr(field.size() + 1)) * 1024; // "VmRSS:   1234 kB"
    }
    return 0;
}

inline std::size_t resident()
{
    return statusBytes("VmRSS");
}

// The most the process has held since the last resetPeak().
inline std::size_t peakResident()
{
    return statusBytes("VmHWM");
}

inline void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Gives the allocator's free memory back to the system, so that what is resident is what is in use.
inline void releaseFreeMemory()
{
    malloc_trim(0);
}

} // namespace ProcessMemory
