#pragma once
// The registry procedures with the desktop's side recorded instead of done: each notice of
// changed associations and each folder verb change is counted, and the store is the
// sandbox's own. The desktop keeps every association but those of the extensions in `lost`.
#include "files/modRegistro.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace zt {

class RegistroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDesktopFollower(DesktopFollower{[this](const QString &e) {
                                               ++avisos;
                                               avisados << e;
                                           },
                                           [this](bool p) { verbos.push_back(p); },
                                           [this](const QString &e) { return !lost.contains(e); }});
    }
    void TearDown() override { SetDesktopFollower(DesktopFollower{}); }

    int avisos = 0;
    QStringList avisados;
    std::vector<bool> verbos;
    QStringList lost;
};

} // namespace zt
