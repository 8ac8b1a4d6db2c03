/*
 * Draws report elements placed in millimetres onto any QPainter and drives their printing. Each
 * element's rectangle is scaled by a factor k (device dots per millimetre), then drawn by kind
 * inside a save/restore pair; text is cut to its box by a binary search instead of being wrapped.
 * ReportLayout keeps the elements of one page and paints them in list order. PrintReport sets up
 * an A4 printer, runs the print dialog and hands an open painter to a drawing function. The list
 * report is one such function: a heading band, monospaced lines with page breaks, then a footer
 * band.
 */
#include "gui/report/Report.h"

#include <algorithm>

#include "core/text/TextRules.h"
#include "gui/kit/Dialogs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QSvgRenderer>
#include <cmath>

namespace {
constexpr double MarginMm = 10;
// Fill of the list report's heading and footer bands, behind white bold text.
const QColor SlateGrey(0x70, 0x80, 0x90);

QFont fontOf(const QString &family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    // No ligatures: "ff" stays two letters in the printed text.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// The longest beginning of the text that fits the width: text is cut at the
// edge of its box, never wrapped.
QString fitted(const QFontMetricsF &metrics, const QString &text, double width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // The search keeps low at a length that fits and high at an upper bound; mid rounds up, so low
    // = mid always moves. Example: 10 characters of which 4 fit: mid 5 fails (high 4), mid 2 fits
    // (low 2), then 3 and 4 fit, and the loop ends at 4.
    qsizetype low = 0, high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(text.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return text.left(low);
}

double mmToDeviceOf(const QPrinter &printer)
{
    return printer.resolution() / 25.4;
}

// Fills a black triangle with its point at tip and its body lying back towards from, size long and
// size wide; tip equal to from gives no direction, and nothing is drawn.
void drawArrowHead(QPainter &painter, QPointF tip, QPointF from, double size)
{
    const QPointF d = tip - from;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0)
        return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - u * size + n * size / 2);
    head.lineTo(tip - u * size - n * size / 2);
    head.closeSubpath();
    painter.fillPath(head, Qt::black);
}
} // namespace

ReportElement ReportTextBox(const QString &name, const QRectF &mm, const QString &text, double points,
                            const QColor &fill, Qt::Alignment align)
{
    ReportElement e;
    e.kind = ReportElement::Text;
    e.name = name;
    e.mm = mm;
    e.text = text;
    e.points = points;
    e.fill = fill;
    e.align = align;
    return e;
}

ReportLayout::ReportLayout(QPageLayout::Orientation orientation, const QList<ReportElement> &elements)
    : m_orientation(orientation)
    , m_elements(elements)
{
}

bool ReportLayout::setText(const QString &name, const QString &text)
{
    // Only the first element with that name changes; an empty name matches unnamed elements.
    for (ReportElement &e : m_elements) {
        if (e.name == name) {
            e.text = text;
            return true;
        }
    }
    return false;
}

QString ReportLayout::text(const QString &name) const
{
    for (const ReportElement &e : m_elements) {
        if (e.name == name)
            return e.text;
    }
    return {};
}

void ReportLayout::paint(QPainter &painter) const
{
    // On a printer the logical resolution is its dots per inch, so k turns millimetres into dots;
    // later elements are drawn over earlier ones.
    const double k = painter.device()->logicalDpiX() / 25.4;
    for (const ReportElement &e : m_elements)
        PaintReportElement(painter, e, k);
}

void PaintReportElement(QPainter &painter, const ReportElement &e, double k)
{
    painter.save();
    const QRectF r(e.mm.left() * k, e.mm.top() * k, e.mm.width() * k, e.mm.height() * k);
    const double pen = std::max(1.0, 0.2 * k);
    switch (e.kind) {
    case ReportElement::Line:
        painter.setPen(QPen(Qt::black, pen));
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    case ReportElement::CutLine: {
        painter.setPen(QPen(Qt::black, pen, Qt::DashLine));
        // The dashes stop one head length short of each end so they do not run into the arrow
        // heads; the divisor is held at least 1 so a line of zero length does not divide by zero.
        const double head = 2.5 * k;
        const QPointF a = r.topLeft(), b = r.bottomRight();
        const QPointF u = (b - a) / std::max(1.0, std::hypot((b - a).x(), (b - a).y()));
        painter.drawLine(a + u * head, b - u * head);
        drawArrowHead(painter, a, a + u, head);
        drawArrowHead(painter, b, b - u, head);
        break;
    }
    case ReportElement::Picture: PaintReportPicture(painter, e.image, r); break;
    case ReportElement::Box:
    case ReportElement::Text:
        // The default transparent fill paints nothing, so a box hides what lies under it only when
        // given a colour.
        if (e.fill.alpha() > 0)
            painter.fillRect(r, e.fill);
        if (e.frame) {
            painter.setPen(QPen(Qt::black, pen));
            painter.drawRect(r);
        }
        if (e.kind == ReportElement::Text && !e.text.isEmpty()) {
            const QFont font = fontOf(e.family, e.points, e.bold);
            painter.setFont(font);
            painter.setPen(e.color);
            const QFontMetricsF metrics(font, painter.device());
            // Half a millimetre of padding on each side; vertical centring is added to any
            // alignment, and the text stays on one line, cut to the padded width.
            const QRectF inner = r.adjusted(0.5 * k, 0, -0.5 * k, 0);
            painter.drawText(inner, int(e.align | Qt::AlignVCenter) | Qt::TextSingleLine,
                             fitted(metrics, e.text, inner.width()));
        }
        break;
    }
    painter.restore();
}

QImage ReportPictureImage(const QString &resource, const QSize &pixels)
{
    // Starts transparent so the margins left by keeping the SVG's ratio stay see-through. A
    // resource that is not SVG is loaded as a raster image and scaled keeping its ratio, so the
    // result may be smaller than pixels in one direction.
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer svg(resource);
    if (svg.isValid()) {
        QPainter painter(&image);
        const QSizeF fitted = QSizeF(svg.defaultSize()).scaled(QSizeF(pixels), Qt::KeepAspectRatio);
        svg.render(
            &painter,
            QRectF(QPointF((pixels.width() - fitted.width()) / 2, (pixels.height() - fitted.height()) / 2), fitted));
    } else {
        image = QImage(resource).scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

void PaintReportPicture(QPainter &painter, const QString &resource, const QRectF &target)
{
    // An SVG keeps its ratio and is centred on target; a raster image is stretched to target, and
    // one that fails to load draws nothing.
    QSvgRenderer svg(resource);
    if (svg.isValid()) {
        const QSizeF fitted = QSizeF(svg.defaultSize()).scaled(target.size(), Qt::KeepAspectRatio);
        svg.render(&painter, QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted));
        return;
    }
    const QImage image(resource);
    if (!image.isNull())
        painter.drawImage(target, image);
}

void SetUpReportPrinter(QPrinter &printer, QPageLayout::Orientation orientation)
{
    // Not full page: the painter's origin is the top-left corner inside the margins, where element
    // coordinates start.
    printer.setFullPage(false);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation,
                                      QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter));
}

bool PrintReport(QWidget *parent, QPageLayout::Orientation orientation,
                 const std::function<void(QPainter &, QPrinter &)> &draw)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpReportPrinter(printer, orientation);
    if (!Dialogs::Print(parent, &printer))
        return false;
    // The dialog may change the printer; the page stays the report's own.
    SetUpReportPrinter(printer, orientation);
    QPainter painter;
    // A printer that cannot be opened also gives false, and draw is not called.
    if (!painter.begin(&printer))
        return false;
    draw(painter, printer);
    painter.end();
    return true;
}

void PaintListReport(QPainter &painter, QPrinter &printer, const QString &title, const QStringList &lines,
                     const QString &date)
{
    const double k = mmToDeviceOf(printer);
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    // The area inside the margins in millimetres: about 277 by 190 for A4 landscape.
    const double widthMm = area.width() / k;
    const double heightMm = area.height() / k;
    constexpr double BandMm = 6;
    // 12.822 units of 96 to the inch per line of the memo.
    constexpr double LineMm = 12.822 / 96 * 25.4;

    ReportElement band;
    band.family = QStringLiteral("Verdana");
    band.points = 9;
    band.bold = true;
    band.color = Qt::white;
    band.fill = SlateGrey;
    band.align = Qt::AlignHCenter;

    ReportElement heading = band;
    heading.mm = QRectF(0, 0, widthMm, BandMm);
    heading.text = title;
    PaintReportElement(painter, heading, k);

    ReportElement line;
    line.family = QStringLiteral("Courier New");
    line.points = 8;
    // A line wider than the page is printed smaller rather than cut (a
    // character of Courier New is 0.6 of its size wide; a little is left
    // for the rounding of the glyphs on the printer), but never below 7
    // points, still easy to read: a longer line is cut at the page's edge.
    constexpr double SmallestPoints = 7;
    qsizetype widest = 0;
    for (const QString &text : lines)
        widest = std::max(widest, text.size());
    const double charMmPerPoint = 0.62 * 25.4 / 72;
    // About 0.219 mm per point per character: at 8 points a character takes 1.75 mm and about 158
    // fit in 277 mm. A widest line of 170 characters gives 277 / (170 × 0.219) ≈ 7.45 points; one
    // of 200 gives 6.33, raised to 7, and its end is cut.
    if (widest > 0 && widest * charMmPerPoint * line.points > widthMm)
        line.points = std::max(SmallestPoints, widthMm / (double(widest) * charMmPerPoint));
    // Lines start 2 mm below the band, about 3.39 mm apart: the first page holds 53 (ending near
    // 187.8 mm, a 54th would pass 190). Later pages start at their top with no heading.
    double top = BandMm + 2;
    for (const QString &text : lines) {
        if (top + LineMm > heightMm) {
            printer.newPage();
            top = 0;
        }
        line.mm = QRectF(0, top, widthMm, LineMm);
        line.text = text;
        PaintReportElement(painter, line, k);
        top += LineMm;
    }
    ReportElement footer = band;
    footer.points = 8;
    top += 2;
    // The footer comes 2 mm after the last line, on a new page when its band would not fit.
    if (top + BandMm > heightMm) {
        printer.newPage();
        top = 0;
    }
    footer.mm = QRectF(0, top, widthMm, BandMm);
    footer.text = QStringLiteral("Stampa eseguita in data ") + date;
    PaintReportElement(painter, footer, k);
}

bool PrintListReport(QWidget *parent, const QString &title, const QStringList &lines)
{
    return PrintReport(parent, QPageLayout::Landscape, [&](QPainter &painter, QPrinter &printer) {
        PaintListReport(painter, printer, title, lines, TodayText());
    });
}
