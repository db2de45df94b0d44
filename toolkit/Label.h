#pragma once
// A label: caption with an optional access key ("&Name") that moves the focus to the
// control following the label in tab order.
#include "toolkit/Control.h"

class QLabel;

namespace tk {

// A caption that shows the text exactly, "&" included (every "&" doubled, no access key).
QString LiteralCaption(QString text);

class Label : public Control {
public:
    explicit Label(Control *container);
    ~Label() override;
    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool a);
    int BackStyle() const { return backStyle_; }
    // vbTransparent or vbOpaque.
    void setBackStyle(int s);
    int Alignment() const { return alignment_; }
    void setAlignment(int a);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool w);
    void setBackColor(int32_t c) override;
    void setFont(const QFont &f) override;
    QLabel *label() const { return label_; }
    // Moves the focus as the access key does.
    void activateAccessKey();

    Event Click;
    Event DblClick;
    MouseEvent MouseDown;
    MouseEvent MouseMove;
    MouseEvent MouseUp;

protected:
    void copyLooksFrom(const Control &other) override;

private:
    friend class LabelWidget;
    void fit();
    QLabel *label_ = nullptr;
    QString caption_;
    bool autoSize_ = false;
    int backStyle_ = vbOpaque;
    int alignment_ = vbLeftJustify;
    bool wordWrap_ = false;
    QPointer<QObject> shortcut_;
};

} // namespace tk
