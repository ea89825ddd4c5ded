#pragma once

// The library's search box: a rounded well holding a magnifying glass, a one-line text field and,
// while there is text (spaces count), a clear button. The text and the keyboard focus are the
// owner's: textChanged() reports every change (typing, clearing), focusChanged() reports the field
// gaining and losing focus, and setText()/setFocused() let the owner drive both. Focus shows as an
// accent border. A click anywhere on the well but the clear button puts the focus into the text;
// the clear button empties the text and leaves the focus where it is.
// 140 to 240 wide, exactly 32 high.

#include "StashwellUI/Controls/Pressable.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

class QKeyEvent;

namespace sw {

class SearchField : public QWidget {
    Q_OBJECT
public:
    static constexpr double minimumWidth = 140;
    static constexpr double idealWidth = 240;
    static constexpr double controlHeight = 32;
    static constexpr double sidePadding = 12;
    static constexpr double spacing = 8;
    static constexpr double radius = 10;

    // The prompt is the catalogue's search prompt unless one is given.
    explicit SearchField(QWidget *parent = nullptr);
    SearchField(const QString &prompt, QWidget *parent);

    QString text() const;
    void setText(const QString &text);
    QString prompt() const;
    void setPrompt(const QString &prompt);
    // Whether the text field has keyboard focus; setting true moves the focus into it, false
    // takes it away.
    bool isFocused() const { return m_focused; }
    void setFocused(bool focused);

    QLineEdit *lineEdit() const { return m_edit; }
    // The clear button while it shows, else null.
    Pressable *clearButton() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Whether a line edit (read-only or not) takes `key` over any shortcut because it types or
    // moves in the text, known without looking the key up among the standard key sequences: a
    // letter, a digit or a sign with at most Shift, or a plain Backspace, Delete, Home, End, Left
    // or Right. False says only that the line edit must decide.
    static bool takesAsTyping(const QKeyEvent &key, bool readOnly);

signals:
    void textChanged(const QString &text);
    void focusChanged(bool focused);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit = nullptr;
    Pressable *m_clear = nullptr;
    bool m_focused = false;

    void place();
    void applyTheme();
};

}  // namespace sw
