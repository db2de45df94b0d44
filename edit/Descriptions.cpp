/*
 * Holds the fixed table that gives each command class its dialog description and its help topic.
 * The lookups go through EntryOf, a search from the top by exact class name, and turn a missing
 * entry into an empty string. The descriptions are written in the token language that
 * ReadDescription reads, so a dialog's layout, captions and ranges are changed by editing text
 * here. The order of the rows is also the order in which DesignClasses lists the classes.
 */
#include "edit/Descriptions.h"

namespace {

// One row of the table. The pointers refer to constant text that lasts for the whole run, so
// nothing is owned or freed.
struct ClassEntry {
    // The same name follows "cla" in the row's description and, except for Resize, is compared in
    // CommandCallOf; a rename has to change them together.
    const char *clase;
    // A caption cannot contain a comma, because the language has no quoting. A string continued on
    // the next line must end in a comma, or its last token would fuse with the keyword that
    // follows. As an example, "ven,40,27" is a window of 4800 x 3240 twips, and
    // "con,6,3,16,-100,100,0,1" a slider at 720, 360, 1920 wide, running from -100 to 100,
    // starting at 0, with link 1, the link that "tex,1,3,4,1" also carries.
    const char *description;
    const char *topic;
};

// The topics are shared by several rows, so a topic does not identify a class.
const char kColors[] = "Colors Menu";
const char kFilters[] = "Image Filters";
const char kImage[] = "Image Menu";

// Each description is its strings joined, with nothing added between them.
const ClassEntry kClasses[] = {
    {"Brightness",
     "cla,Brightness,ven,40,27,Brightness,let,1,1,&Value:,tex,1,3,4,1,let,6,1,-100,let,20,1,100,con,6,3,16,-100,100,0,1,"
     "pre,24,1",
     kColors},
    {"Contrast",
     "cla,Contrast,ven,40,27,Contrast,let,1,1,&Value:,tex,1,3,4,1,let,6,1,-100,let,20,1,100,con,6,3,16,-100,100,0,1,"
     "pre,24,1",
     kColors},
    {"Gamma",
     "cla,Gamma,ven,40,27,Gamma,let,1,1,&Value:,tex,1,3,4,1,let,6,1,1,let,19,1,1000,con,6,3,16,1,1000,100,1,"
     "pre,24,1",
     kColors},
    {"Hsl",
     "cla,Hsl,ven,40,28,Hue / Saturation / Luminance,let,1,1,&Hue:,tex,1,3,4,1,let,6,1,-100,let,20,1,100,"
     "con,6,3,16,-100,100,0,1,"
     "let,1,7,&Saturation:,tex,1,9,4,2,con,6,9,16,-100,100,0,2,"
     "let,1,13,&Luminance:,tex,1,15,4,3,con,6,15,16,-100,100,0,3,pre,24,1",
     kColors},
    {"Rgb",
     "cla,Rgb,ven,40,28,Red / Green / Blue,let,1,1,&Red:,tex,1,3,4,1,let,6,1,-100,let,20,1,100,con,6,3,16,-100,100,0,1,"
     "let,1,7,&Green:,tex,1,9,4,2,con,6,9,16,-100,100,0,2,"
     "let,1,13,&Blue:,tex,1,15,4,3,con,6,15,16,-100,100,0,3,pre,24,1",
     kColors},
    {"Solarize",
     "cla,Solarize,ven,40,27,Solarize,let,1,1,&Value:,tex,1,3,4,1,let,6,1,0,let,20,1,255,con,6,3,16,0,255,0,1,"
     "pre,24,1",
     kColors},
    {"Blend",
     "cla,Blend,ven,40,27,Blend,let,1,1,&Value:,tex,1,3,4,1,let,6,1,0,let,20,1,100,con,6,3,16,0,100,0,1,"
     "pre,24,1",
     kFilters},
    {"Mosaic",
     "cla,Mosaic,ven,43,27,Mosaic,let,1,1,&Block size:,tex,1,3,4,1,let,9,1,1,let,23,1,63,con,9,3,16,1,63,1,1,"
     "pre,27,1",
     kFilters},
    {"MotionBlur",
     "cla,MotionBlur,ven,44,28,Motion Blur,let,1,1,&Horizontal speed:,tex,1,3,4,1,let,12,1,-10,let,24,1,10,"
     "con,12,3,15,-10,10,0,1,"
     "let,1,7,&Vertical speed:,tex,1,9,4,2,let,12,7,-10,let,24,7,10,con,12,9,15,-10,10,0,2,"
     "let,1,13,&Intensity:,tex,1,15,4,3,let,12,13,1,let,24,13,25,con,12,15,15,1,25,1,3,"
     "pre,28,1",
     kFilters},
    {"Noise",
     "cla,Noise,ven,41,27,Noise,let,1,1,&Frequency:,tex,1,3,4,1,let,9,1,1,let,22,1,20,con,9,3,14,1,20,1,1,"
     "let,1,7,&Intensity:,tex,1,9,4,2,let,9,7,1,let,21,7,128,con,9,9,14,1,128,1,2,pre,25,1",
     kFilters},
    {"Sharpen",
     "cla,Sharpen,ven,40,27,Sharpen,let,1,1,&Value:,tex,1,3,4,1,let,6,1,1,let,21,1,9,con,6,3,16,1,9,1,1,"
     "pre,24,1",
     kFilters},
    {"Soften",
     "cla,Soften,ven,40,27,Soften,let,1,1,&Value:,tex,1,3,4,1,let,6,1,1,let,21,1,9,con,6,3,16,1,9,1,1,"
     "pre,24,1",
     kFilters},
    {"Perspective",
     "cla,Perspective,ven,40,27.5,Perspective,let,1,1,&Value:,tex,1,3,4,1,let,6,1,0,let,20,1,100,con,6,3,16,0,100,0,1,"
     "opt,1,8,24,&Bottom to top,opt,1,10.5,24,&Top to bottom,"
     "opt,1,13,24,&Left to right,opt,1,15.5,24,&Right to left,pre,24,1",
     kImage},
    {"Pinch",
     "cla,Pinch,ven,40,27,Pinch,let,1,1,&Value:,tex,1,3,4,1,let,6,1,-100,let,20,1,100,con,6,3,16,-100,100,0,1,"
     "pre,24,1",
     kImage},
    {"Resize",
     "cla,Resize,ven,27,27,Resize,let,1,1,Actual width:,"
     "tex,1,3,8,0,let,10,1,Actual height:,tex,10,3,8,0,"
     "let,1,7,&New width:,tex,1,9,8,0,"
     "let,10,7,N&ew height:,tex,10,9,8,0,"
     "che,1,13,17,&Keep aspect ratio",
     kImage},
    {"Ripple",
     "cla,Ripple,ven,41,28.5,Ripple,let,1,1,&Frequency:,tex,1,3,4,1,let,9,1,1,let,21,1,100,con,9,3,14,1,100,1,1,"
     "let,1,7,&Intensity:,tex,1,9,4,2,con,9,9,14,1,100,1,2,"
     "opt,1,14,24,&Horizontal direction,opt,1,16.5,24,&Vertical direction,pre,25,1",
     kImage},
    {"Rotate",
     "cla,Rotate,ven,40,27,Rotate,let,1,1,&Angle:,tex,1,3,4,1,let,6,1,Left,let,19,1,Right,con,6,3,16,-180,180,0,1,"
     "bot,1,9,5,-90,bot,7,9,5,90,bot,13,9,5,180,pre,24,1",
     kImage},
    {"Swirl",
     "cla,Swirl,ven,42,27,Swirl,let,1,1,&Angle:,tex,1,3,6,1,let,8,1,-1000,let,21,1,1000,con,8,3,16,-1000,1000,0,1,"
     "pre,26,1",
     kImage},
};

// The result points into the table itself; it is null for an unknown class, so callers test it
// before use.
const ClassEntry *EntryOf(const QString &clase)
{
    for (const ClassEntry &e : kClasses)
        if (clase == QLatin1String(e.clase))
            return &e;
    return nullptr;
}

} // namespace

const QStringList &DesignClasses()
{
    // Built from the table on the first call and then kept, so the returned reference stays valid
    // and a new row appears in the list without a change here.
    static const QStringList classes = [] {
        QStringList l;
        for (const ClassEntry &e : kClasses)
            l << QLatin1String(e.clase);
        return l;
    }();
    return classes;
}

QString DescriptionOf(const QString &clase)
{
    const ClassEntry *e = EntryOf(clase);
    // An unknown class gives an empty text, which ReadDescription turns into a reading without
    // elements, since its first token is already the last.
    return e ? QString::fromUtf8(e->description) : QString();
}

QString HelpTopicOf(const QString &clase)
{
    const ClassEntry *e = EntryOf(clase);
    // Empty for an unknown class, as with DescriptionOf.
    return e ? QString::fromUtf8(e->topic) : QString();
}
