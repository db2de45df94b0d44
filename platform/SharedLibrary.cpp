/*
 * Opens a library once and looks functions up in it, keeping the first failure's text as the
 * lasting error state.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

namespace plat {

SharedLibrary::SharedLibrary(const char *file)
{
    // Local: its symbols stay out of the program's own lookups.
    handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char *why = dlerror();
        error_ = QString::fromLocal8Bit(why ? why : file);
    }
}

void *SharedLibrary::lookUp(const char *name)
{
    if (!handle_)
        return nullptr;
    // Clears any older error, so the text read below belongs to this lookup.
    dlerror();
    void *found = dlsym(handle_, name);
    // Later misses still return null but keep the first message.
    if (!found && error_.isEmpty()) {
        const char *why = dlerror();
        error_ = why ? QString::fromLocal8Bit(why) : QString::fromLatin1(name) + QStringLiteral(": not found");
    }
    return found;
}

} // namespace plat
