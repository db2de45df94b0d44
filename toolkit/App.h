#pragma once
#include <QString>

namespace tk {

// The application object.
class App {
public:
    // The folder of the executable, without a trailing "/".
    static QString Path();
    // The executable's name without folder and extension.
    static QString EXEName();
    static QString Title();
};

} // namespace tk
