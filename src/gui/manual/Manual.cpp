#include "Manual.h"
#include "GuideSections.h"
#include "WindowCamera.h"

#include "gui/Startup.h"
#include "gui/kit/Dialogs.h"
#include "core/store/Workstation.h"
#include "core/store/StoreErrors.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

namespace {
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The manual's text, the pictures added to the document as resources.
QString manualHtml(QTextDocument &document)
{
    QString html = QStringLiteral("<h1>Varcanto - Guida all'utilizzo del software</h1>"
                                  "<p>Registro degli ingressi e delle uscite dei veicoli e parco automezzi.</p>");
    const QList<GuideSection> sections = GuideSections();
    html += QStringLiteral("<h2>Indice</h2><ol>");
    for (const GuideSection &section : sections)
        html += QStringLiteral("<li>") + escaped(section.heading) + QStringLiteral("</li>");
    html += QStringLiteral("</ol>");

    // The widest picture the text column holds: A4 less the page's margins
    // of 15 mm and the 2 cm that printing a document adds inside them, in
    // the document's units (96 to the inch). Wider, a picture is cut at the
    // page's right edge.
    constexpr int PictureWidth = int((210.0 - 2 * 15 - 2 * 20) / 25.4 * 96);
    int number = 0;
    for (const GuideSection &section : sections) {
        ++number;
        html += QStringLiteral("<h2>%1. %2</h2>").arg(number).arg(escaped(section.heading));
        for (const QString &paragraph : section.paragraphs)
            html += QStringLiteral("<p>") + escaped(paragraph) + QStringLiteral("</p>");
        if (section.picture) {
            const QImage picture = section.picture();
            if (!picture.isNull()) {
                const QString name = QStringLiteral("finestra%1.png").arg(number);
                document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
                const int width = std::min(PictureWidth, picture.width());
                html += QStringLiteral("<p align=\"center\"><img src=\"%1\" width=\"%2\" height=\"%3\"></p>")
                            .arg(name)
                            .arg(width)
                            .arg(picture.height() * width / std::max(1, picture.width()));
            }
        }
        if (!section.controls.isEmpty()) {
            html += QStringLiteral("<table>");
            for (const auto &[control, does] : section.controls)
                html += QStringLiteral("<tr><td class=\"pulsante\">%1</td><td>%2</td></tr>")
                            .arg(escaped(control), escaped(does));
            html += QStringLiteral("</table>");
        }
        for (const QString &paragraph : section.closing)
            html += QStringLiteral("<p>") + escaped(paragraph) + QStringLiteral("</p>");
    }
    return html;
}
} // namespace

bool WriteManual(const QString &pdfPath)
{
    // No window of the program may stop the build on a question.
    ScriptedDialogs quiet;
    QTemporaryDir sample;
    SetProgramFolder(sample.path());
    SetClock([] { return QDateTime(QDate(2021, 11, 15), QTime(9, 30)); });
    WriteSampleYear();
    try {
        WriteGuideSampleFleet();
    } catch (const IoError &) {
        // The manual then shows the fleet's windows empty.
    }
    CreateWindows();

    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.5);
    // No ligatures: the text must read back as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(
        QStringLiteral("h1 { color: #1F3A5F; font-size: 20pt; } h2 { color: #1F3A5F; font-size: 15pt; } "
                       "p { margin-bottom: 6px; } td { padding: 2px 6px; } .pulsante { font-weight: bold; }"));
    document.setHtml(manualHtml(document));

    QPdfWriter pdf(pdfPath);
    pdf.setTitle(QStringLiteral("Varcanto - Guida all'utilizzo del software"));
    pdf.setCreator(QStringLiteral("Varcanto"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                  QPageLayout::Millimeter));
    pdf.setResolution(300);
    document.print(&pdf);

    DestroyWindows();
    SetClock({});
    SetProgramFolder(QString());
    return QFile::exists(pdfPath) && QFile(pdfPath).size() > 0;
}
