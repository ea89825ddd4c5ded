/*
 * A note editor and the section that holds it. NoteEditor is a plain-text editor with no scroll
 * bars and a fixed height. Its height is refitted through fitHeight whenever the document's size
 * or the widget's size changes, so it grows with its text, and it paints a rounded well under the
 * text. NoteSection puts a heading over the editor and emits edited with the whole text on each
 * change. It does not emit while load() is filling the editor, so loading a save's note never
 * reports an edit.
 */
#include "StashwellUI/Inspector/NoteSection.h"

#include "StashwellUI/Controls/Kicker.h"
#include "StashwellUI/Design/ContinuousShape.h"
#include "StashwellUI/Design/Surfaces.h"
#include "StashwellUI/Design/Theme.h"
#include "StashwellUI/Design/Tokens.h"
#include "StashwellUI/StashwellUIStrings.h"
#include "StashwellUI/Design/Sizing.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace sw {

NoteEditor::NoteEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    setFont(Tokens::Typography::body.font());
    setFrameShape(QFrame::NoFrame);
    // Without scroll bars the editor never scrolls on its own; fitHeight grows it instead.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves focus onward instead of typing a tab character.
    setTabChangesFocus(true);
    const int inset = int(padding);
    // The margins keep the text inside the well that event() paints under the whole widget.
    setViewportMargins(inset, inset, inset, inset);
    // The viewport is left unfilled so that the well shows through behind the text.
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setPlaceholderText(StashwellUIStrings::inspectorNotePrompt());
    setAccessibleName(StashwellUIStrings::inspectorNote());
    applyTheme();
    connect(&Theme::instance(), &Theme::changed, this, &NoteEditor::applyTheme);
    // Every change in the document's size refits the height, so typing a new line grows the editor
    // straight away.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, &NoteEditor::fitHeight);
    fitHeight();
}

void NoteEditor::applyTheme()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, Tokens::Colors::text());
    palette.setColor(QPalette::PlaceholderText, Tokens::Colors::muted());
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, Tokens::Colors::accent());
    palette.setColor(QPalette::HighlightedText, Tokens::Colors::onAccent());
    setPalette(palette);
    update();
}

QSize NoteEditor::sizeHint() const
{
    // The editor grows with its text and never scrolls by itself: the inspector scrolls.
    // The plain text layout measures its height in lines.
    const double lines = std::max(1.0, document()->size().height());
    // For example, 3 lines with a line spacing of 17, a document margin of 4 and a padding of 10
    // give 3×17 + 8 + 20 = 79. An empty note still counts one line.
    const double height = lines * QFontMetricsF(font()).lineSpacing() + 2 * document()->documentMargin() + 2 * padding;
    // The width of 200 is only nominal; the Expanding policy lets the column decide.
    return QSize(200, std::max(Sizing::ceilInt(height), int(minimumEditorHeight)));
}

// Any width down to 60, but always the full height of the text.
QSize NoteEditor::minimumSizeHint() const { return QSize(60, sizeHint().height()); }

void NoteEditor::fitHeight()
{
    const int wanted = sizeHint().height();
    // setFixedHeight resizes the widget, which calls fitHeight again from resizeEvent; the check
    // ends that second call without setting anything.
    if (height() != wanted || QWidget::minimumHeight() != wanted)
        setFixedHeight(wanted);
}

void NoteEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width rewraps the text and can change its line count, so the height is fitted again.
    fitHeight();
}

bool NoteEditor::event(QEvent *event)
{
    // The well is painted on the editor itself before the base class handles the event, so the
    // viewport draws its text on top.
    if (event->type() == QEvent::Paint) {
        // The well lies under the whole editor, its padding included; the text is drawn over it
        // by the viewport.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF well(rect());
        WellStyle::well(Tokens::Colors::card()).fill(painter, well, radius);
        ContinuousShape::strokeInside(painter, well, radius, Tokens::Colors::lineStrong(), 1);
    }
    // The placeholder and accessible name are retranslated here, since the editor has no
    // changeEvent of its own.
    if (event->type() == QEvent::LanguageChange) {
        setPlaceholderText(StashwellUIStrings::inspectorNotePrompt());
        setAccessibleName(StashwellUIStrings::inspectorNote());
    }
    return QPlainTextEdit::event(event);
}

NoteSection::NoteSection(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(spacing));
    m_kicker = new Kicker(StashwellUIStrings::inspectorNote(), this);
    column->addWidget(m_kicker, 0, Qt::AlignLeft);
    m_editor = new NoteEditor(this);
    column->addWidget(m_editor);
    // textChanged also fires when load() replaces the text; m_loading keeps that from being
    // reported.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            emit edited(m_editor->toPlainText());
    });
}

void NoteSection::load(const QString &note)
{
    // The flag is set around the one call that fills the editor, so only edits by the user pass
    // through.
    m_loading = true;
    // setPlainText() also empties the editor's undo and redo history.
    m_editor->setPlainText(note);
    m_loading = false;
}

QString NoteSection::text() const { return m_editor->toPlainText(); }

void NoteSection::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_kicker->setText(StashwellUIStrings::inspectorNote());
    QWidget::changeEvent(event);
}

}  // namespace sw
