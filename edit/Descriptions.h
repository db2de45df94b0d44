#pragma once
// The descriptions of the eighteen parameter dialogs, by class, and the help topic each
// class opens. Classes compare case-sensitively: "brightness" is no class.
#include <QString>
#include <QStringList>

// The classes in menu order: Brightness, Contrast, Gamma, Hsl, Rgb, Solarize, Blend,
// Mosaic, MotionBlur, Noise, Sharpen, Soften, Perspective, Pinch, Resize, Ripple, Rotate,
// Swirl.
const QStringList &DesignClasses();

// The description string of a class, for DescripcionDiseno; "" for any other text.
QString DescriptionOf(const QString &clase);

// The help keyword of a class: "Colors Menu", "Image Filters" or "Image Menu"; "" for any
// other text.
QString HelpTopicOf(const QString &clase);
