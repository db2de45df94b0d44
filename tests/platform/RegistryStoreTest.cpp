// The key store's rules: roots, keys created with the keys above them, string values,
// names found whatever their case, deletion refused while subkeys remain, and the file
// written whole and read with a limit, a damaged one kept aside.
#include "platform/AtomicFile.h"
#include "platform/RegistryStore.h"
#include "tests/support/Sandbox.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace zt {
namespace {

const QString kCR = QStringLiteral("HKEY_CLASSES_ROOT");
const QString kCU = QStringLiteral("HKEY_CURRENT_USER");

// Each call builds a new object on the same file, so calling it twice in a test stands for two
// programs, or for one started again.
plat::RegistryStore store() { return plat::RegistryStore(currentSandbox().dir(QStringLiteral("reg")) + "/r.json"); }

// Hidden files are listed too, so that leftover temporary or lock files with a leading dot are
// counted.
QStringList filesIn(const QString &dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden); }

TEST(RegistryStoreTest, TheDefaultFileIsInTheConfigFolder)
{
    EXPECT_EQ(plat::RegistryStore::defaultPath(), currentSandbox().configHome() + "/zindora/registry.json");
}

TEST(RegistryStoreTest, RootNames)
{
    // Root names must match exactly: lower case, a short form or a trailing blank is refused,
    // although the key names below a root are found in any case.
    const struct {
        const char *name;
        bool root;
    } cases[] = {{"HKEY_CLASSES_ROOT", true},     {"HKEY_CURRENT_USER", true},   {"HKEY_LOCAL_MACHINE", true},
                 {"HKEY_USERS", true},            {"HKEY_PERFORMANCE_DATA", true}, {"HKEY_CURRENT_CONFIG", true},
                 {"HKEY_DYN_DATA", true},         {"hkey_classes_root", false},  {"HKCR", false},
                 {"HKEY_CLASSES_ROOT ", false},   {"HKEY_NOTHING", false},       {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(plat::RegistryStore::isRootName(QString::fromLatin1(c.name)), c.root) << c.name;
}

TEST(RegistryStoreTest, KeysAreCreatedWithTheKeysAboveThem)
{
    plat::RegistryStore s = store();
    EXPECT_TRUE(s.keyExists(kCR, QString())) << "a root always exists";
    EXPECT_FALSE(s.keyExists(kCR, "Zindora.jpg"));
    // One call creates four keys, one for each part of the path.
    EXPECT_TRUE(s.createKey(kCR, "Zindora.jpg\\shell\\open\\command"));
    for (const char *k : {"Zindora.jpg", "Zindora.jpg\\shell", "Zindora.jpg\\shell\\open", "Zindora.jpg\\shell\\open\\command"})
        EXPECT_TRUE(s.keyExists(kCR, QString::fromLatin1(k))) << k;
    EXPECT_FALSE(s.keyExists(kCU, "Zindora.jpg")) << "each root has its own keys";
    EXPECT_TRUE(s.createKey(kCR, "Zindora.jpg")) << "creating an existing key opens it";
    EXPECT_TRUE(s.createKey(kCR, QString())) << "the root itself";
}

TEST(RegistryStoreTest, NamesAreFoundWhateverTheirCaseAndKeepTheirOwn)
{
    plat::RegistryStore s = store();
    ASSERT_TRUE(s.createKey(kCR, "Folder\\Shell"));
    EXPECT_TRUE(s.keyExists(kCR, "folder\\shell"));
    EXPECT_TRUE(s.keyExists(kCR, "FOLDER"));
    // Writing through another spelling reaches the same key. The spelling used at creation is the
    // one kept, so the file must still say Shell and ProgID after the writes that used SHELL and
    // PROGID.
    ASSERT_TRUE(s.setValue(kCR, "folder\\SHELL", "ProgID", "x"));
    EXPECT_EQ(s.value(kCR, "Folder\\Shell", "progid").value_or("?"), "x");
    ASSERT_TRUE(s.setValue(kCR, "Folder\\Shell", "PROGID", "y"));
    EXPECT_EQ(s.value(kCR, "Folder\\Shell", "ProgID").value_or("?"), "y");
    QFile f(s.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // JSON doubles each backslash, so the text looked for holds two of them between the names.
    EXPECT_TRUE(text.contains("Folder\\\\Shell")) << text.constData();
    EXPECT_TRUE(text.contains("\"ProgID\"")) << text.constData();
}

TEST(RegistryStoreTest, PathsTheStoreRefuses)
{
    plat::RegistryStore s = store();
    // Each of these paths has an empty part: between two backslashes, before the first or after
    // the last. They are refused as written, not tidied into a valid path.
    const char *bad[] = {"a\\\\b", "\\a", "a\\", "a\\\\"};
    for (const char *b : bad) {
        EXPECT_FALSE(s.createKey(kCR, QString::fromLatin1(b))) << b;
        EXPECT_FALSE(s.keyExists(kCR, QString::fromLatin1(b))) << b;
    }
    EXPECT_FALSE(s.createKey("HKEY_NOTHING", "a"));
    // A single name may have 255 characters: 256 are refused and 255 accepted.
    EXPECT_FALSE(s.createKey(kCR, QString(256, QLatin1Char('k'))));
    EXPECT_TRUE(s.createKey(kCR, QString(255, QLatin1Char('k'))));
    // One part more than the depth allowed, each a single letter, so that depth is the only limit
    // the path breaks.
    QStringList deep;
    for (int i = 0; i < plat::RegistryStore::kMaxDepth + 1; ++i)
        deep << "d";
    EXPECT_FALSE(s.createKey(kCR, deep.join('\\')));
    // A null character inside a name is refused, not taken as the end of the name "a".
    EXPECT_FALSE(s.createKey(kCR, QStringLiteral("a") + QChar(0) + "b"));
    // A refused path is the caller's mistake and no sign of a bad file, so nothing may be set
    // aside.
    EXPECT_FALSE(QFile::exists(s.path() + ".damaged"));
}

TEST(RegistryStoreTest, ValuesAreStringsOfExistingKeys)
{
    plat::RegistryStore s = store();
    EXPECT_FALSE(s.setValue(kCR, "Missing", "", "x")) << "the key is not created";
    EXPECT_FALSE(s.keyExists(kCR, "Missing"));
    ASSERT_TRUE(s.createKey(kCR, "K"));
    // A new key has no default value. That differs from an empty one, which is why value() returns
    // an optional.
    EXPECT_FALSE(s.value(kCR, "K", "").has_value());
    ASSERT_TRUE(s.setValue(kCR, "K", "", "default"));
    ASSERT_TRUE(s.setValue(kCR, "K", "empty", ""));
    // Quotes, backslashes, control characters and letters outside ASCII must all come back
    // unchanged from the JSON text.
    const QString odd = QStringLiteral("quote \" backslash \\ line\nend tab\t é ✓");
    ASSERT_TRUE(s.setValue(kCR, "K", "odd", odd));
    EXPECT_EQ(s.value(kCR, "K", "").value_or("?"), "default");
    // A missing value would give "?", so the empty string here proves that it was stored.
    EXPECT_EQ(s.value(kCR, "K", "empty").value_or("?"), "");
    EXPECT_EQ(s.value(kCR, "K", "odd").value_or("?"), odd);
    EXPECT_FALSE(s.value(kCR, "Missing", "").has_value());
    // The root's own default value.
    ASSERT_TRUE(s.setValue(kCR, QString(), "", "root"));
    EXPECT_EQ(s.value(kCR, QString(), "").value_or("?"), "root");
    EXPECT_TRUE(s.deleteValue(kCR, "K", "EMPTY"));
    EXPECT_FALSE(s.value(kCR, "K", "empty").has_value());
    EXPECT_FALSE(s.deleteValue(kCR, "K", "empty")) << "already gone";
}

TEST(RegistryStoreTest, AKeyWithSubkeysIsNotDeleted)
{
    plat::RegistryStore s = store();
    ASSERT_TRUE(s.createKey(kCR, "Folder\\shell\\openwithzindora\\command"));
    // The refusal must leave the whole branch as it was. Callers therefore delete from the deepest
    // key upwards, as the next steps do.
    EXPECT_FALSE(s.deleteKey(kCR, "Folder\\shell\\openwithzindora"));
    EXPECT_TRUE(s.keyExists(kCR, "Folder\\shell\\openwithzindora\\command"));
    EXPECT_TRUE(s.deleteKey(kCR, "Folder\\shell\\openwithzindora\\command"));
    EXPECT_TRUE(s.deleteKey(kCR, "folder\\shell\\OPENWITHZINDORA"));
    EXPECT_FALSE(s.keyExists(kCR, "Folder\\shell\\openwithzindora"));
    // Deleting the last subkey does not remove the key above it.
    EXPECT_TRUE(s.keyExists(kCR, "Folder\\shell"));
    EXPECT_FALSE(s.deleteKey(kCR, "Folder\\shell\\openwithzindora")) << "missing";
    EXPECT_FALSE(s.deleteKey(kCR, QString())) << "a root stays";
    // A sibling whose name starts like the key is not a subkey.
    ASSERT_TRUE(s.createKey(kCR, "A"));
    // "AB\C" begins with the letter A but is not below "A". A search for subkeys by prefix has to
    // include the separator, or this sibling would block the deletion.
    ASSERT_TRUE(s.createKey(kCR, "AB\\C"));
    EXPECT_TRUE(s.deleteKey(kCR, "A"));
}

TEST(RegistryStoreTest, ChangesAreWrittenWholeAndLastAcrossInstances)
{
    const QString dir = currentSandbox().dir(QStringLiteral("reg"));
    {
        plat::RegistryStore s = store();
        ASSERT_TRUE(s.createKey(kCU, "Software\\Zindora"));
        ASSERT_TRUE(s.setValue(kCU, "Software\\Zindora", "v", "1"));
    }
    // A new instance is asked, so the answer can come only from the file.
    EXPECT_EQ(store().value(kCU, "Software\\Zindora", "v").value_or("?"), "1");
    // Nothing but the store itself is left in its folder (no temporary file, no lock).
    EXPECT_EQ(filesIn(dir), QStringList{"r.json"});
}

TEST(RegistryStoreTest, ADamagedFileReadsAsEmptyAndIsKept)
{
    const QString dir = currentSandbox().dir(QStringLiteral("reg"));
    // The cases are broken syntax, an unknown version, an unknown format, an unknown root, a value
    // that is a number, and one key listed twice with only the case differing.
    const QByteArray damaged[] = {
        "not json",
        "{\"format\":\"zindora-registry\",\"version\":2,\"keys\":[]}",
        "{\"format\":\"other\",\"version\":1,\"keys\":[]}",
        "{\"format\":\"zindora-registry\",\"version\":1,\"keys\":[{\"key\":\"HKEY_NOPE\\\\a\"}]}",
        "{\"format\":\"zindora-registry\",\"version\":1,\"keys\":[{\"key\":\"HKEY_CLASSES_ROOT\\\\a\",\"values\":{\"n\":1}}]}",
        "{\"format\":\"zindora-registry\",\"version\":1,\"keys\":[{\"key\":\"HKEY_CLASSES_ROOT\\\\a\"},{\"key\":\"HKEY_CLASSES_ROOT\\\\A\"}]}",
    };
    int n = 0;
    for (const QByteArray &bytes : damaged) {
        ++n;
        // The previous round left a working store under this name; it goes, so that the round
        // starts from the damaged bytes alone.
        QFile::remove(dir + "/r.json");
        {
            QFile f(dir + "/r.json");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        plat::RegistryStore s = store();
        // The last two cases do contain this key, yet it must not be found: one bad entry rejects
        // the whole file instead of being skipped.
        EXPECT_FALSE(s.keyExists(kCR, "a")) << bytes.constData();
        // The first copy has no number and the later ones count from 2, so six rounds leave
        // .damaged and .damaged2 to .damaged6.
        const QString kept = dir + "/r.json.damaged" + (n == 1 ? QString() : QString::number(n));
        QFile k(kept);
        ASSERT_TRUE(k.open(QIODevice::ReadOnly)) << kept.toStdString();
        EXPECT_EQ(k.readAll(), bytes);
        // The store works again from empty, and no earlier copy is replaced.
        EXPECT_TRUE(s.createKey(kCR, "fresh"));
        EXPECT_TRUE(s.keyExists(kCR, "fresh"));
    }
    // Six copies and the store itself make seven files. Fewer would mean that a copy was
    // overwritten.
    EXPECT_EQ(filesIn(dir).size(), size_t(std::size(damaged)) + 1);
}

TEST(RegistryStoreTest, AFileAboveTheLimitIsNotRead)
{
    const QString dir = currentSandbox().dir(QStringLiteral("reg"));
    {
        QFile f(dir + "/r.json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte more than the limit, the smallest size that must be refused.
        f.write(QByteArray(plat::RegistryStore::kMaxFileBytes + 1, ' '));
    }
    plat::RegistryStore s = store();
    EXPECT_FALSE(s.value(kCR, "a", "").has_value());
    EXPECT_TRUE(QFile::exists(dir + "/r.json.damaged"));
    // Nor is a change written that would make the file too large to read back.
    ASSERT_TRUE(s.createKey(kCR, "big"));
    // The value alone is as long as the largest file allowed, so the JSON around it takes the
    // total over the limit. The change must fail as a whole, and the read after it shows that it
    // did not stay in memory either.
    EXPECT_FALSE(s.setValue(kCR, "big", "", QString(plat::RegistryStore::kMaxFileBytes, QLatin1Char('x'))));
    EXPECT_FALSE(s.value(kCR, "big", "").has_value());
}

TEST(RegistryStoreTest, AMissingParentInTheFileIsSupplied)
{
    const QString dir = currentSandbox().dir(QStringLiteral("reg"));
    {
        QFile f(dir + "/r.json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the deeper key is listed. Its parent has to be added on reading, or "a\b" would
        // exist below a key that does not.
        f.write("{\"format\":\"zindora-registry\",\"version\":1,\"keys\":"
                "[{\"key\":\"HKEY_CLASSES_ROOT\\\\a\\\\b\",\"values\":{\"\":\"x\"}}]}");
    }
    plat::RegistryStore s = store();
    EXPECT_TRUE(s.keyExists(kCR, "a"));
    EXPECT_EQ(s.value(kCR, "a\\b", "").value_or("?"), "x");
    // The supplied parent follows the ordinary rules: it has a subkey, so it cannot be deleted.
    EXPECT_FALSE(s.deleteKey(kCR, "a"));
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(RegistryStoreTest, AFailedWriteLeavesTheFileAndWhatIsReadAsTheyWere)
{
    const QString dir = currentSandbox().dir(QStringLiteral("reg"));
    plat::RegistryStore s = store();
    ASSERT_TRUE(s.createKey(kCU, "Software\\Zindora"));
    ASSERT_TRUE(s.setValue(kCU, "Software\\Zindora", "v", "1"));
    const QByteArray before = bytesOf(s.path());
    // The rounds fail in three different ways, and each must look the same to the caller: false
    // returned and nothing changed.
    const plat::WriteFaults faults[] = {{0, false, false, ENOSPC}, {-1, true, false, ENOSPC}, {-1, false, true, EIO}};
    for (const plat::WriteFaults &f : faults) {
        plat::setWriteFaults(f);
        EXPECT_FALSE(s.setValue(kCU, "Software\\Zindora", "v", "2"));
        // Creating a key writes the file as setting a value does, so both kinds of change are
        // tried under each fault.
        EXPECT_FALSE(s.createKey(kCU, "Software\\Other"));
        // The faults are cleared before the checks, so that what follows shows the state left
        // behind and not a further failure.
        plat::setWriteFaults({});
        EXPECT_EQ(bytesOf(s.path()), before);
        EXPECT_EQ(filesIn(dir), QStringList{"r.json"});
        // The same object is asked, not a new one: a change that could not be written must not
        // linger in memory and be reported as stored.
        EXPECT_EQ(s.value(kCU, "Software\\Zindora", "v").value_or("?"), "1");
        EXPECT_FALSE(s.keyExists(kCU, "Software\\Other"));
    }
}

TEST(RegistryStoreTest, AChangeMadeByAnotherProgramIsRead)
{
    // This one object stays in use throughout, so every later answer depends on it noticing that
    // the file has changed since it last looked.
    plat::RegistryStore s = store();
    ASSERT_TRUE(s.createKey(kCU, "Software\\Zindora"));
    ASSERT_TRUE(s.setValue(kCU, "Software\\Zindora", "v", "one"));
    EXPECT_EQ(s.value(kCU, "Software\\Zindora", "v").value_or("?"), "one");
    // Same size, written in place: the times tell.
    QByteArray text = bytesOf(s.path());
    // Both words have three letters, so the size of the file gives no hint of the change.
    text.replace("\"one\"", "\"two\"");
    {
        QFile f(s.path());
        // Opening for reading and writing does not truncate, so the bytes are replaced within the
        // same file and its inode stays the same.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(text);
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(s.path()).constData(), &st), 0);
    timespec later[2] = {st.st_atim, st.st_mtim};
    // The rewrite may fall within the same clock tick as the store's own write, so the
    // modification time is moved on by a second to make the difference certain. The access time is
    // put back as it was.
    later[1].tv_sec += 1;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(s.path()).constData(), later, 0), 0);
    EXPECT_EQ(s.value(kCU, "Software\\Zindora", "v").value_or("?"), "two");
    // Replaced by a rename: a new inode.
    text.replace("\"two\"", "\"six\"");
    // The size is again unchanged. The atomic write puts a new file under the name, so its inode
    // differs from the one read before.
    ASSERT_TRUE(plat::WriteFileAtomically(s.path(), text));
    EXPECT_EQ(s.value(kCU, "Software\\Zindora", "v").value_or("?"), "six");
    // With the file gone the store is empty, and the value read earlier must not be served from
    // memory.
    QFile::remove(s.path());
    EXPECT_FALSE(s.value(kCU, "Software\\Zindora", "v"));
}

TEST(RegistryStoreTest, AFifoOfThatNameIsNotWaitedFor)
{
    plat::RegistryStore s = store();
    // A plain open of a FIFO for reading blocks until some program opens it for writing, and here
    // none does. The calls below must return at once and find nothing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(s.path()).constData(), 0600), 0);
    EXPECT_FALSE(s.value(kCU, "Software\\Zindora", "v"));
    EXPECT_FALSE(s.keyExists(kCU, "Software"));
    // Kept aside like any file that is not a store, and never written into.
    struct stat st {};
    // Only the type of the file is looked up, because opening the FIFO here could block as well.
    ASSERT_EQ(::lstat(QFile::encodeName(s.path() + ".damaged").constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // Once the FIFO has been moved aside its name is free, so the store can create an ordinary
    // file there and work as usual.
    ASSERT_TRUE(s.createKey(kCU, "Software"));
    EXPECT_TRUE(s.keyExists(kCU, "Software"));
}

} // namespace
} // namespace zt
