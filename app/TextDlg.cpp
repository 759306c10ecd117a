/*
 * Lets the user edit the project's notes in a tool window and print them. The constructor loads
 * the notes from the project data into the editor, and StoreText writes them back at closing,
 * through CloseToolWindow or the closing step registered with the frame. Printing takes the
 * editor's present text and leaves the stored notes alone; PrintNotesText lays it out again for
 * the printer's resolution.
 */
#include "app/TextDlg.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "app/AppPrinter.h"
#include "model/settings/CommonData.h"
#include "model/settings/DefaultNotes.h"
#include "model/settings/FrameState.h"
#include "model/ui/ToolFrame.h"

namespace {

// Shared by the editor and the printout; the size is in points, so it holds at different
// resolutions.
QFont NotesFont() {
    QFont font("Times New Roman");
    font.setPointSizeF(15.0);
    return font;
}

}  // namespace

TextDlg::TextDlg(QWidget* frame, std::filesystem::path dataFolder) : ToolWindow(frame, QStringLiteral("Заметки")) {
    SetHelpTopic("::/text.htm");
    editor = new QPlainTextEdit(this);
    editor->setObjectName("notesEditor");
    editor->setFont(NotesFont());
    QPalette palette = editor->palette();
    // Fixed black, so a dark system palette does not change the text colour.
    palette.setColor(QPalette::Text, Qt::black);
    editor->setPalette(palette);
    printButton = new QPushButton(QStringLiteral("Печать"), this);
    connect(printButton, &QPushButton::clicked, this, &TextDlg::PrintNotes);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(editor);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton);
    layout->addLayout(buttons);
    resize(820, 560);

    // A project without notes starts from the default text, which becomes its notes.
    CommonData& data = Frame().Data();
    if (data.notes.empty()) data.notes = LoadDefaultNotes(dataFolder);
    editor->setPlainText(QString::fromStdString(data.notes));
}

void TextDlg::StoreText() {
    // Both closing routes may call this; the first call stores and later ones do nothing.
    if (stored) return;
    stored = true;
    Frame().Data().notes = editor->toPlainText().toStdString();
}

void TextDlg::CloseToolWindow() {
    StoreText();
    ToolWindow::CloseToolWindow();
}

bool TextDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* target = static_cast<QWidget*>(watched);
        // The target can also be a child of the editor, such as its viewport. Returning false lets
        // the key go on to the editor and bypasses ToolWindow's filter.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && editor &&
            (target == editor || editor->isAncestorOf(target)))
            return false;
    }
    return ToolWindow::eventFilter(watched, event);
}

void TextDlg::PrintNotes() {
    if (!PrepareAppPrinter(this)) return;
    PrintNotesText(AppPrinter(), editor->toPlainText());
}

int PrintNotesText(QPrinter& printer, const QString& text) {
    // The page is the printable area cut to whole inches, in the printer's dots.
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    const int dpi = printer.resolution();
    if (dpi <= 0) return 0;
    // Integer division drops the part inch: 4700 dots at 600 dpi give 7 * 600 = 4200.
    const int width = printable.width() / dpi * dpi;
    const int height = printable.height() / dpi * dpi;
    if (width <= 0 || height <= 0) return 0;

    printer.setDocName("text");
    QTextDocument document;
    // Makes the layout measure in the printer's dots, the unit of width and height: at 600 dpi a
    // 15 point font is 15 / 72 * 600 = 125 dots.
    document.documentLayout()->setPaintDevice(&printer);
    document.setDefaultFont(NotesFont());
    document.setDocumentMargin(0);
    // A word longer than the page width breaks where it must instead of running off it.
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    document.setPageSize(QSizeF(width, height));

    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    // Every page takes the next `height` of the laid-out text; the count is known before
    // the first page, so the loop ends even when a page could hold nothing.
    const int pages = std::max(1, document.pageCount());
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage()) break;
        painter.save();
        // Moves the page's slice to the top of the sheet: with a height of 6000, page 2 covers
        // 12000 to 18000 and is shifted up by 12000.
        painter.translate(0, -page * height);
        document.drawContents(&painter, QRectF(0, page * height, width, height));
        painter.restore();
    }
    painter.end();
    return pages;
}

void RegisterTextDlg(ToolFrame& frame, const std::filesystem::path& dataFolder) {
    // The folder is copied into the lambda, which may run after this function has returned.
    frame.RegisterToolDialog(ToolDlg::TextDlg,
                             {[dataFolder](QWidget* parent) { return new TextDlg(parent, dataFolder); },
                              [](QWidget& dialog) {
                                  if (auto* notes = qobject_cast<TextDlg*>(&dialog)) notes->StoreText();
                              }});
}
