#include "core/Exception.h"
#include "shared/SharedSettings.h"
#include "ui/TApplication.h"

#include <QtGlobal>

// Start-up and shut-down of the library. This unit is linked after all the others, so its object
// is constructed once their statics are, and destroyed before them.

namespace {

class LibraryLifetime {
public:
    LibraryLifetime()
    {
        // A failure cannot leave dlopen as an error: the library stays loaded without the block,
        // whose colours then read as black and which dialogs are not skinned without.
        try {
            AttachSharedSettings(TApplication::instance().Handle());
        } catch (const Exception& error) {
            qCritical("qeZEPLO_PLUS: shared settings block not attached: %s", error.what());
        }
    }
    ~LibraryLifetime() { ReleaseSharedSettings(); }
    LibraryLifetime(const LibraryLifetime&) = delete;
    LibraryLifetime& operator=(const LibraryLifetime&) = delete;
};

const LibraryLifetime lifetime;

} // namespace
