#pragma once
// Numbers typed into dialogs go by the user's locale: a test that depends on it chooses one
// for as long as it runs, and the locale before comes back at its end.
#include <QLocale>

#include <gtest/gtest.h>

namespace zt {

class LocaleScope {
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(saved_); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;
    void set(const QLocale &locale) { QLocale::setDefault(locale); }

private:
    QLocale saved_;
};

inline QLocale UnitedStates() { return QLocale(QLocale::English, QLocale::UnitedStates); }
inline QLocale Germany() { return QLocale(QLocale::German, QLocale::Germany); }

// Cases that read numbers as in the United States unless they set another locale.
class UnitedStatesTest : public ::testing::Test {
protected:
    LocaleScope locale_{UnitedStates()};
};

} // namespace zt
