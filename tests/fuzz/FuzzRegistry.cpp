// The registry.json store: the bytes as the file, read through the store's own calls (every
// key and value the file lists), a change written, and the same reads again, which must give
// what the first gave.

#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Probe {
    QString root, subkey, name;
};

// What the file names, as far as the fuzzer's bytes are JSON at all; a few more than that.
std::vector<Probe> ProbesOf(const QByteArray& bytes)
{
    std::vector<Probe> probes{{QStringLiteral("HKEY_CLASSES_ROOT"), {}, {}},
                              {QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("Software"), {}}};
    const QJsonArray keys = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("keys")).toArray();
    for (const QJsonValue& k : keys) {
        if (probes.size() > 64)
            break;
        const QString full = k.toObject().value(QStringLiteral("key")).toString();
        const qsizetype cut = full.indexOf(u'\\');
        const QString root = cut < 0 ? full : full.left(cut), subkey = cut < 0 ? QString() : full.mid(cut + 1);
        probes.push_back({root, subkey, {}});
        const QJsonObject values = k.toObject().value(QStringLiteral("values")).toObject();
        for (auto it = values.begin(); it != values.end() && probes.size() <= 64; ++it) {
            probes.push_back({root, subkey, it.key()});
            probes.push_back({root, subkey.toUpper(), it.key().toLower()});
        }
    }
    return probes;
}

using Reading = std::vector<std::pair<bool, std::optional<QString>>>;

Reading Read(const plat::RegistryStore& store, const std::vector<Probe>& probes)
{
    Reading r;
    for (const Probe& p : probes)
        r.emplace_back(store.keyExists(p.root, p.subkey), store.value(p.root, p.subkey, p.name));
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        __builtin_trap();
    // A folder of its own each time: a damaged file is moved aside beside it.
    const QString folder = dir.filePath(QStringLiteral("store"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/registry.json");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            __builtin_trap();
    }
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<Probe> probes = ProbesOf(bytes);
    plat::RegistryStore store(path);
    const Reading first = Read(store, probes);
    // A change elsewhere in the store rewrites the whole file.
    const QString probeKey = QStringLiteral("Zindora Fuzz Probe");
    if (store.createKey(QStringLiteral("HKEY_DYN_DATA"), probeKey)) {
        if (!store.setValue(QStringLiteral("HKEY_DYN_DATA"), probeKey, QStringLiteral("v"), QStringLiteral("1")))
            __builtin_trap();
        if (store.value(QStringLiteral("HKEY_DYN_DATA"), probeKey, QStringLiteral("v")) != QStringLiteral("1"))
            __builtin_trap();
    }
    if (Read(store, probes) != first) {
        // The probe key itself may be one the file named.
        bool namesProbe = false;
        for (const Probe& p : probes)
            namesProbe = namesProbe || p.root == QStringLiteral("HKEY_DYN_DATA");
        if (!namesProbe)
            __builtin_trap();
    }
    return 0;
}
