#include "app/dialogs/TextDlg.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "app/print/AppPrinter.h"
#include "app/print/PdfFileOutput.h"
#include "model/frame/FrameState.h"
#include "model/frame/ToolFrame.h"
#include "model/settings/CommonData.h"
#include "model/settings/DefaultNotes.h"
#include "platform/host/HostServices.h"

namespace {

QFont NotesFont() {
    QFont font("Times New Roman");
    font.setPointSizeF(15.0);
    return font;
}

// The longest start of `text` of at most `limit` bytes that does not split a UTF-8 sequence.
std::size_t Utf8Cut(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t cut = limit;
    for (int back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back) --cut;
    return cut;
}

}  // namespace

ShownNotes NotesToShow(const std::string& notes) {
    ShownNotes shown;
    const std::size_t bytes = Utf8Cut(notes, kNotesShownBytes);
    shown.whole = bytes == notes.size();
    const QString text = QString::fromUtf8(notes.data(), static_cast<qsizetype>(bytes));
    // Every line ends at a line feed or a carriage return, as the editor's lines do.
    qsizetype begin = 0;
    while (begin <= text.size()) {
        qsizetype end = begin;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
        qsizetype take = end - begin;
        if (take > kNotesLineShownChars) {
            take = kNotesLineShownChars;
            // A character outside the basic plane stays whole.
            if (text[begin + take - 1].isHighSurrogate()) --take;
            shown.whole = false;
        }
        shown.text += QStringView(text).mid(begin, take);
        if (end == text.size()) break;
        shown.text += text[end];
        begin = end + 1;
    }
    return shown;
}

TextDlg::TextDlg(QWidget* frame, std::filesystem::path dataFolder) : ToolWindow(frame, QStringLiteral("Заметки")) {
    SetHelpTopic("::/text.htm");
    editor = new QPlainTextEdit(this);
    editor->setObjectName("notesEditor");
    editor->setFont(NotesFont());
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Text, Qt::black);
    editor->setPalette(palette);
    printButton = new QPushButton(QStringLiteral("Печать"), this);
    connect(printButton, &QPushButton::clicked, this, &TextDlg::PrintNotes);

    // A project without notes starts from the default text, which becomes its notes.
    CommonData& data = Frame().Data();
    if (data.notes.empty()) data.notes = LoadDefaultNotes(dataFolder);
    shown_ = NotesToShow(data.notes);

    auto* layout = new QVBoxLayout(this);
    if (ShowsPart()) {
        notice = new QLabel(QStringLiteral("Заметки слишком длинные: показана только их часть, изменить их здесь нельзя."),
                            this);
        notice->setObjectName("notesNotice");
        notice->setWordWrap(true);
        layout->addWidget(notice);
        editor->setReadOnly(true);
    }
    layout->addWidget(editor);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton);
    layout->addLayout(buttons);
    resize(820, 560);
    editor->setPlainText(shown_.text);
    loaded_ = editor->toPlainText();
}

void TextDlg::StoreText() {
    if (stored) return;
    stored = true;
    // A part is not the notes: they stay as the file held them.
    if (ShowsPart()) return;
    // Text left as the editor took it leaves the notes byte for byte (the editor turns
    // "\r\n" into a line feed, an invalid UTF-8 byte into a replacement character).
    const QString text = editor->toPlainText();
    if (text != loaded_) Frame().Data().notes = text.toStdString();
}

void TextDlg::CloseToolWindow() {
    StoreText();
    ToolWindow::CloseToolWindow();
}

bool TextDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* target = static_cast<QWidget*>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && editor &&
            (target == editor || editor->isAncestorOf(target)))
            return false;
    }
    return ToolWindow::eventFilter(watched, event);
}

void TextDlg::PrintNotes() {
    if (!PrepareAppPrinter(this)) return;
    PdfFileOutput file(AppPrinter());
    std::string failure = file.Refusal();
    if (failure.empty() && !file.ReplaceAgreed()) return;
    if (failure.empty()) failure = file.Commit(PrintNotesText(AppPrinter(), editor->toPlainText()) > 0);
    if (!failure.empty()) Host().MessageBox(failure);
}

int PrintNotesText(QPrinter& printer, const QString& text) {
    // The page is the printable area cut to whole inches, in the printer's dots.
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    const int dpi = printer.resolution();
    if (dpi <= 0) return 0;
    const int width = printable.width() / dpi * dpi;
    const int height = printable.height() / dpi * dpi;
    if (width <= 0 || height <= 0) return 0;

    printer.setDocName("text");
    QTextDocument document;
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
        painter.translate(0, -page * height);
        document.drawContents(&painter, QRectF(0, page * height, width, height));
        painter.restore();
    }
    painter.end();
    return pages;
}

void RegisterTextDlg(ToolFrame& frame, const std::filesystem::path& dataFolder) {
    frame.RegisterToolDialog(ToolDlg::TextDlg,
                             {[dataFolder](QWidget* parent) { return new TextDlg(parent, dataFolder); },
                              [](QWidget& dialog) {
                                  if (auto* notes = qobject_cast<TextDlg*>(&dialog)) notes->StoreText();
                              }});
}
