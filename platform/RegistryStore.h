#pragma once
// Our stand-in for the registry: a file of keys and string values in the config folder.
// A key is named by its root ("HKEY_CLASSES_ROOT" and the six other predefined names) and a
// subkey path whose parts are separated by "\"; the empty path is the root key itself, which
// always exists. Key and value names keep the case they were created with and are found
// whatever the case, as the registry does. The empty value name is the key's default value.
//
// Every call looks at the file, does one thing and, when it changed something, writes the
// file again through the atomic writer, so the file is never half-written. The parsed file
// is kept in memory and read again only when its size, times or inode changed; it is opened
// only when it is a regular file (a FIFO of that name would hang the program). A file
// larger than the read limit, or one that does not parse, reads as an empty store; it is
// moved aside (never over an earlier copy) so the user's data is kept for inspection.
#include <QString>
#include <optional>

namespace plat {

class RegistryStore {
public:
    // The store of this user: $XDG_CONFIG_HOME/zindora/registry.json.
    static QString defaultPath();
    explicit RegistryStore(QString path = defaultPath());

    QString path() const { return path_; }

    // One of the seven predefined root names, compared whole and case-sensitively.
    static bool isRootName(const QString &root);

    // Creates the key and any missing keys above it; true when it exists afterwards.
    bool createKey(const QString &root, const QString &subkey);
    bool keyExists(const QString &root, const QString &subkey) const;
    // Deletes the key with its values; refused for a root and for a key that has subkeys.
    bool deleteKey(const QString &root, const QString &subkey);
    // Sets a string value of an existing key (a missing key is not created).
    bool setValue(const QString &root, const QString &subkey, const QString &name, const QString &data);
    bool deleteValue(const QString &root, const QString &subkey, const QString &name);
    // The value's text; empty when the key or the value is missing.
    std::optional<QString> value(const QString &root, const QString &subkey, const QString &name) const;

    // Files above this size are not read (and a change that would outgrow it is refused).
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
    // Limits on one name: a key name part and a value name, in characters.
    static constexpr int kMaxKeyNameLength = 255;
    static constexpr int kMaxValueNameLength = 16383;
    static constexpr int kMaxDepth = 512;

private:
    QString path_;
};

} // namespace plat
