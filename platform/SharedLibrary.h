#pragma once
// A shared library opened when it is first needed instead of at start-up, so that the
// libraries it brings along (libcups alone brings about twenty) cost nothing to a run that
// never uses it. It stays loaded for the rest of the run: its own threads and exit handlers
// may still refer to it.
#include <QString>

namespace plat {

class SharedLibrary {
public:
    // Opens the library by its file name (a soname such as "libcups.so.2", looked up where
    // the dynamic loader looks).
    explicit SharedLibrary(const char *file);

    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    // Sets `function` to the library's function of that name; false (and `function` null)
    // when the library is not open or does not have it.
    template <typename Function> bool resolve(Function *&function, const char *name)
    {
        function = reinterpret_cast<Function *>(lookUp(name));
        return function != nullptr;
    }

    // True while the library is open and every function asked for was found.
    bool ok() const { return error_.isEmpty(); }
    // Why it is not: the loader's own words, naming the library or the missing function.
    QString error() const { return error_; }

private:
    void *lookUp(const char *name);

    void *handle_ = nullptr;
    QString error_;
};

} // namespace plat
