#pragma once
// A shared library opened when it is first needed instead of at start-up, so that the
// libraries it brings along (libcups alone brings about twenty) cost nothing to a run that
// never uses it. It stays loaded for the rest of the run: its own threads and exit handlers
// may still refer to it.
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>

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

// Which file a library is loaded from: its usual soname, or another one a test names.
class LibraryFile {
public:
    explicit LibraryFile(const char *usual) : file_(usual) {}
    std::string get() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return file_;
    }
    void set(const char *file)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        file_ = file;
    }

private:
    mutable std::mutex mutex_;
    std::string file_;
};

// The functions a caller needs from the library in `file`, looked up once per file and kept
// for the run; Functions is made from the file's name (it opens a SharedLibrary and resolves
// what it needs). Safe to call from any thread.
template <typename Functions> const Functions &LoadedOnce(const std::string &file)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Functions>> loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<Functions> &functions = loaded[file];
    if (!functions)
        functions = std::make_unique<Functions>(file.c_str());
    return *functions;
}

} // namespace plat
