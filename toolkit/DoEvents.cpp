#include "toolkit/DoEvents.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace tk {

void DoEvents(UserInput input)
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(input == UserInput::Excluded ? QEventLoop::ExcludeUserInputEvents
                                                                 : QEventLoop::AllEvents);
}

} // namespace tk
