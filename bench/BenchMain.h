#pragma once
// The main() the widget benchmark programs share: an offscreen application, the benchmarks,
// then every form torn down without its events, as the tests end.
#include "toolkit/Form.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace bench {

// Called from main once the program has set any environment of its own. platform: the Qt
// platform with its options ("offscreen:configfile=..." for a screen of another size).
inline int RunWidgetBenchmarks(int argc, char **argv, const QByteArray &platform = "offscreen")
{
    qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tk::Form::DestroyAll();
    return 0;
}

} // namespace bench
