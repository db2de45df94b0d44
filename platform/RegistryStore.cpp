#include "platform/RegistryStore.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMutex>
#include <QStringList>

#include <map>
#include <memory>
#include <set>

#include <sys/stat.h>

namespace plat {

namespace {

const char *const kRoots[] = {"HKEY_CLASSES_ROOT",     "HKEY_CURRENT_USER",   "HKEY_LOCAL_MACHINE",
                              "HKEY_USERS",            "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                              "HKEY_DYN_DATA"};

const QString kFormat = QStringLiteral("zindora-registry");
constexpr int kVersion = 1;
// How long a change waits for another instance of the program to finish its own.
constexpr int kLockWaitMs = 3000;
// Copies of damaged files are numbered from 2 when the plain name is taken.
constexpr int kMaxDamagedCopies = 100;

struct Value {
    QString name;
    QString data;
};

struct Key {
    QString path; // root, "\" and the subkey path, as created
    std::map<QString, Value> values; // by folded name
};

// Keys by their folded full path: the root exactly, the subkey path case-folded.
using Model = std::map<QString, Key>;

// Only the subkey is folded, since isRootName has already matched the root exactly: "HKEY_USERS"
// with "Soft\App" gives "HKEY_USERS\soft\app". An empty subkey gives the bare root with no
// trailing backslash.
QString fold(const QString &root, const QString &subkey)
{
    return subkey.isEmpty() ? root : root + QLatin1Char('\\') + subkey.toCaseFolded();
}

bool validName(QStringView part, int maxLength)
{
    return part.size() <= maxLength && !part.contains(QChar(0));
}

// Whether the subkey path is one the store accepts: no empty part, no part too long, not
// too deep. The empty path is the root itself. Checked in one pass, without splitting: a
// store of deep keys would otherwise spend its time making lists of parts.
bool validSubkey(const QString &subkey)
{
    if (subkey.isEmpty())
        return true;
    int depth = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = subkey.indexOf(QLatin1Char('\\'), start);
        const qsizetype length = (end < 0 ? subkey.size() : end) - start;
        if (++depth > RegistryStore::kMaxDepth || length == 0 ||
            !validName(QStringView(subkey).mid(start, length), RegistryStore::kMaxKeyNameLength))
            return false;
        if (end < 0)
            return true;
        start = end + 1;
    }
}

bool validKey(const QString &root, const QString &subkey)
{
    return RegistryStore::isRootName(root) && validSubkey(subkey);
}

// Adds the key and every key above it that is missing, each with the case given here.
// The store always holds the keys above each of its keys, so the walk goes up from the key
// and stops at the first that is there. Case folding keeps the length of each character,
// so the folded path has its separators where the path has them. Returns the key.
Model::iterator addKey(Model &m, const QString &root, const QString &subkey)
{
    if (subkey.isEmpty())
        return m.try_emplace(root, Key{root, {}}).first;
    const QString folded = fold(root, subkey);
    const qsizetype offset = root.size() + 1;
    const bool sameLength = folded.size() == offset + subkey.size();
    Model::iterator deepest = m.end();
    qsizetype end = subkey.size();
    for (;;) {
        const QString k = sameLength ? folded.left(offset + end) : fold(root, subkey.left(end));
        const auto [it, added] = m.try_emplace(k, Key{root + QLatin1Char('\\') + subkey.left(end), {}});
        if (deepest == m.end())
            deepest = it;
        if (!added)
            return deepest;
        end = subkey.lastIndexOf(QLatin1Char('\\'), end - 1);
        if (end <= 0)
            return deepest;
    }
}

bool hasSubkeys(const Model &m, const QString &folded)
{
    // The trailing backslash keeps a sibling such as "...\ab" from counting as a subkey of
    // "...\a". The map is sorted, so if a subkey exists, the first entry not below the prefix is
    // one.
    const QString prefix = folded + QLatin1Char('\\');
    auto it = m.lower_bound(prefix);
    return it != m.end() && it->first.startsWith(prefix);
}

// Splits "ROOT\sub\path" as written in the file.
bool splitFull(const QString &full, QString &root, QString &subkey)
{
    const qsizetype p = full.indexOf(QLatin1Char('\\'));
    root = p < 0 ? full : full.left(p);
    subkey = p < 0 ? QString() : full.mid(p + 1);
    return validKey(root, subkey);
}

bool parse(const QByteArray &bytes, Model &m)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject top = doc.object();
    std::set<const Key *> listed;
    if (top.value(QStringLiteral("format")).toString() != kFormat ||
        top.value(QStringLiteral("version")).toInt(-1) != kVersion || !top.value(QStringLiteral("keys")).isArray())
        return false;
    for (const QJsonValue &kv : top.value(QStringLiteral("keys")).toArray()) {
        if (!kv.isObject())
            return false;
        const QJsonObject ko = kv.toObject();
        QString root, subkey;
        if (!ko.value(QStringLiteral("key")).isString() ||
            !splitFull(ko.value(QStringLiteral("key")).toString(), root, subkey))
            return false;
        Key &key = addKey(m, root, subkey)->second;
        if (!listed.insert(&key).second)
            return false; // the same key twice
        const QJsonValue vals = ko.value(QStringLiteral("values"));
        if (vals.isUndefined())
            continue;
        if (!vals.isObject())
            return false;
        const QJsonObject vo = vals.toObject();
        for (auto it = vo.begin(); it != vo.end(); ++it) {
            if (!it.value().isString() || !validName(it.key(), RegistryStore::kMaxValueNameLength))
                return false;
            const QString vk = it.key().toCaseFolded();
            if (key.values.count(vk))
                return false; // two names that differ only in case
            key.values[vk] = Value{it.key(), it.value().toString()};
        }
    }
    return true;
}

QByteArray serialize(const Model &m)
{
    QJsonArray keys;
    // Map order puts a key before its subkeys. On reading, its own spelling is therefore entered
    // first, not the one a subkey's path would give it.
    for (const auto &kv : m) {
        QJsonObject ko;
        ko.insert(QStringLiteral("key"), kv.second.path);
        if (!kv.second.values.empty()) {
            QJsonObject vo;
            for (const auto &v : kv.second.values)
                vo.insert(v.second.name, v.second.data);
            ko.insert(QStringLiteral("values"), vo);
        }
        keys.append(ko);
    }
    QJsonObject top;
    top.insert(QStringLiteral("format"), kFormat);
    top.insert(QStringLiteral("version"), kVersion);
    top.insert(QStringLiteral("keys"), keys);
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

// Moves a damaged file aside under a name no other file has; false when it stays in place.
bool keepDamaged(const QString &path)
{
    // The names tried are ".damaged", then ".damaged2" up to ".damaged100". A failed rename ends
    // the search at once; only a taken name moves it on.
    for (int i = 1; i <= kMaxDamagedCopies; ++i) {
        const QString target = path + QStringLiteral(".damaged") + (i == 1 ? QString() : QString::number(i));
        if (QFileInfo::exists(target))
            continue;
        return QFile::rename(path, target);
    }
    return false;
}

// Ok also covers a file that does not exist yet. Both damaged results leave an empty model, but
// only DamagedInPlace stops mutate, as saving then would replace the user's data.
enum class Loaded { Ok, DamagedKept, DamagedInPlace };

// What tells that the file is the one read last time: a change through a rename gives a new
// inode, one in place a new size or time.
struct Stamp {
    qint64 size = -1;
    qint64 modifiedNs = 0, changedNs = 0;
    quint64 inode = 0, device = 0;
    friend bool operator==(const Stamp &, const Stamp &) = default;
};

Stamp stampOf(const struct stat &st)
{
    return Stamp{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
                 qint64(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec, quint64(st.st_ino),
                 quint64(st.st_dev)};
}

using ModelPtr = std::shared_ptr<const Model>;

// The parsed stores by path, so that a lookup costs a stat and not a parse of the file.
struct Cache {
    QMutex mutex;
    std::map<QString, std::pair<Stamp, ModelPtr>> stores;
};
Cache &cache()
{
    static Cache c;
    return c;
}

void remember(const QString &path, const ModelPtr &m)
{
    struct stat st {};
    QMutexLocker lock(&cache().mutex);
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        cache().stores[path] = {stampOf(st), m};
    else
        cache().stores.erase(path);
}

ModelPtr cached(const QString &path, const Stamp &stamp)
{
    QMutexLocker lock(&cache().mutex);
    const auto it = cache().stores.find(path);
    return it != cache().stores.end() && it->second.first == stamp ? it->second.second : nullptr;
}

// The store as the file holds it now, read again only when the file changed.
Loaded load(const QString &path, ModelPtr &out)
{
    static const ModelPtr empty = std::make_shared<const Model>();
    out = empty;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Loaded::Ok;
    if (S_ISREG(st.st_mode))
        if (ModelPtr m = cached(path, stampOf(st))) {
            out = m;
            return Loaded::Ok;
        }
    QFile f;
    struct stat opened {};
    bool ok = OpenRegularFile(f, path) && ::fstat(f.handle(), &opened) == 0 &&
              opened.st_size <= RegistryStore::kMaxFileBytes;
    auto m = std::make_shared<Model>();
    if (ok) {
        const QByteArray bytes = f.read(RegistryStore::kMaxFileBytes + 1);
        f.close();
        ok = bytes.size() <= RegistryStore::kMaxFileBytes && parse(bytes, *m);
    }
    if (ok) {
        out = m;
        QMutexLocker lock(&cache().mutex);
        cache().stores[path] = {stampOf(opened), out};
        return Loaded::Ok;
    }
    return keepDamaged(path) ? Loaded::DamagedKept : Loaded::DamagedInPlace;
}

bool save(const QString &path, const Model &m)
{
    const QByteArray bytes = serialize(m);
    if (bytes.size() > RegistryStore::kMaxFileBytes) {
        CountFailedWrite(); // refused, but a write the user asked for all the same
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!WriteFileAtomically(path, bytes))
        return false;
    remember(path, std::make_shared<const Model>(m));
    return true;
}

// Reads the store under the lock, lets `change` work on it and writes it back when it says
// it changed something. `change` returns whether the operation succeeded and sets `changed`.
template <class F> bool mutate(const QString &path, F change)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;
    ModelPtr current;
    // A damaged file that could not be moved aside is not overwritten.
    if (load(path, current) == Loaded::DamagedInPlace)
        return false;
    Model m = *current;
    bool changed = false;
    if (!change(m, changed))
        return false;
    return !changed || save(path, m);
}

} // namespace

QString RegistryStore::defaultPath() { return configFolder() + QStringLiteral("/registry.json"); }

RegistryStore::RegistryStore(QString path) : path_(std::move(path)) {}

bool RegistryStore::isRootName(const QString &root)
{
    for (const char *r : kRoots)
        if (root == QLatin1String(r))
            return true;
    return false;
}

bool RegistryStore::createKey(const QString &root, const QString &subkey)
{
    if (!validKey(root, subkey))
        return false;
    return mutate(path_, [&](Model &m, bool &changed) {
        // addKey only inserts, so a larger map is proof of a change. Creating a root or an
        // existing key succeeds without a write.
        const size_t before = m.size();
        addKey(m, root, subkey);
        changed = m.size() != before;
        return true;
    });
}

bool RegistryStore::keyExists(const QString &root, const QString &subkey) const
{
    if (!validKey(root, subkey))
        return false;
    if (subkey.isEmpty())
        return true;
    ModelPtr m;
    load(path_, m);
    return m->count(fold(root, subkey)) != 0;
}

bool RegistryStore::deleteKey(const QString &root, const QString &subkey)
{
    if (!validKey(root, subkey) || subkey.isEmpty())
        return false;
    return mutate(path_, [&](Model &m, bool &changed) {
        const QString k = fold(root, subkey);
        if (!m.count(k) || hasSubkeys(m, k))
            return false;
        m.erase(k);
        changed = true;
        return true;
    });
}

bool RegistryStore::setValue(const QString &root, const QString &subkey, const QString &name, const QString &data)
{
    if (!validKey(root, subkey) || !validName(name, kMaxValueNameLength))
        return false;
    return mutate(path_, [&](Model &m, bool &changed) {
        const QString k = fold(root, subkey);
        // A root always exists for callers, so its entry is made on demand; any other key must
        // have been created before.
        if (subkey.isEmpty() && !m.count(k))
            m[k] = Key{root, {}};
        auto it = m.find(k);
        if (it == m.end())
            return false;
        Value &v = it->second.values[name.toCaseFolded()];
        // Only a new entry has no name yet. Setting "Path" and later "PATH" updates one value,
        // which stays spelled "Path".
        if (v.name.isNull())
            v.name = name.isNull() ? QStringLiteral("") : name;
        // A null QString compares equal to an empty one, so without the isNull test a new value
        // set to "" would not count as a change and would not be saved.
        if (v.data != data || v.data.isNull()) {
            v.data = data.isNull() ? QStringLiteral("") : data;
            changed = true;
        }
        return true;
    });
}

bool RegistryStore::deleteValue(const QString &root, const QString &subkey, const QString &name)
{
    if (!validKey(root, subkey))
        return false;
    return mutate(path_, [&](Model &m, bool &changed) {
        auto it = m.find(fold(root, subkey));
        // A missing key and a missing value both count as failure, and the file is then not
        // written.
        if (it == m.end() || it->second.values.erase(name.toCaseFolded()) == 0)
            return false;
        changed = true;
        return true;
    });
}

std::optional<QString> RegistryStore::value(const QString &root, const QString &subkey, const QString &name) const
{
    if (!validKey(root, subkey))
        return std::nullopt;
    ModelPtr m;
    load(path_, m);
    auto it = m->find(fold(root, subkey));
    if (it == m->end())
        return std::nullopt;
    auto v = it->second.values.find(name.toCaseFolded());
    if (v == it->second.values.end())
        return std::nullopt;
    return v->second.data;
}

} // namespace plat
