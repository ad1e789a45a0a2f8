/*
 * Closes a descriptor at most once, forgetting it before calling close(2).
 */
#include "core/FileDescriptor.h"

#include <unistd.h>

bool FileDescriptor::close() noexcept
{
    if (m_fd < 0)
        return true;
    return ::close(std::exchange(m_fd, -1)) == 0;
}
