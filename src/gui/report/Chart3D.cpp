/*
 * Paints a ChartData, meaning its title, foot, legend and either pseudo-3D bars or a tilted pie,
 * into any rectangle with QPainter. PaintChart serves both the on-screen ChartView and PrintChart.
 * LayOutChart splits the area into the title at the top, the foot at the bottom, the legend
 * centred just above the foot, sized by legendGrid, and the plot in the space between. All sizes
 * are 96-dpi pixels; PrintChart scales the painter so the same layout fills a printed page.
 * ChartView keeps its own copy of the chart and repaints after each setter.
 */
#include "gui/report/Chart3D.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {
// Painter units are screen pixels at 96 dots per inch, so sizes in points
// become pixel sizes and follow the painter's scale on a printer too.
QFont fontOf(const QString &family, double pointSize, bool bold)
{
    // A Verdana request falls back to DejaVu Sans when Verdana is absent.
    QFont font;
    font.setFamilies({family, QStringLiteral("DejaVu Sans")});
    // For example, 8 pt becomes 8 × 96 / 72 = 10.67, rounded to 11 px, and the 20 pt title becomes
    // 27 px; the size never drops below 1.
    font.setPixelSize(std::max(1, qRound(pointSize * 96.0 / 72.0)));
    font.setBold(bold);
    // DejaVu would join "ff" and "fi" into ligatures, which printed pages
    // then read back as other characters.
    font.setStyleStrategy(QFont::PreferNoShaping);
    // The font is returned for use with QFontMetricsF as well as drawing, so measurements match
    // what is painted.
    return font;
}

QFont fontOf(const ChartText &text)
{
    return fontOf(text.family, text.pointSize, text.bold);
}

QFont markFont()
{
    return fontOf(QStringLiteral("Verdana"), 8, false);
}
QFont legendFont(bool bold)
{
    return fontOf(QStringLiteral("Verdana"), 9, bold);
}

const QColor MarkFill(0xFF, 0xFF, 0xE1);
const QColor Outline(0x40, 0x40, 0x40);

QString valueText(double value)
{
    return QString::number(qRound64(value));
}

// The legend: its title on the first line, then the points in as many
// columns as the width holds.
struct LegendGrid {
    // One legend cell: the swatch, a 6 px gap, the widest label and 16 px of spacing.
    double entryWidth;
    double lineHeight;
    int columns;
    int rows;
    QSizeF size;
};

LegendGrid legendGrid(const ChartData &chart, double width)
{
    const QFontMetricsF plain(legendFont(false));
    const QFontMetricsF bold(legendFont(true));
    double widest = 0;
    for (const auto &p : chart.points)
        widest = std::max(widest, plain.horizontalAdvance(p.label));
    LegendGrid g;
    g.lineHeight = plain.height() + 4;
    const double swatch = plain.height();
    g.entryWidth = swatch + 6 + widest + 16;
    // Counting at least one point keeps the divisions below defined for an empty chart.
    const int count = std::max<int>(1, int(chart.points.size()));
    // Columns are as many cells as fit in the width less 16 px of padding, and at least 1 but at
    // most the number of points.
    g.columns = std::clamp(int((width - 16) / g.entryWidth), 1, count);
    // Balanced rows: twelve points in 6 x 2 rather than 10 + 2.
    g.rows = (count + g.columns - 1) / g.columns;
    // For twelve points with room for 10 columns, rows = ceil(12/10) = 2, then columns =
    // ceil(12/2) = 6.
    g.columns = (count + g.rows - 1) / g.rows;
    // The box is as wide as the wider of the grid and the bold title, plus 16 px, and never wider
    // than the space given.
    const double w = std::max(g.columns * g.entryWidth, bold.horizontalAdvance(chart.legendTitle)) + 16;
    g.size = QSizeF(std::min(w, width), bold.height() + 6 + g.rows * g.lineHeight + 8);
    return g;
}

double niceStep(double maximum)
{
    // Aims at about five gridlines, rounding the step up to 1, 2, 5 or 10 times a power of ten.
    // For a maximum of 137, rough is 27.4, magnitude is 10, and 50 is the first multiple of
    // magnitude reaching it; for a maximum of 3 the step becomes 1.
    const double rough = maximum / 5.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * magnitude >= rough)
            return std::max(1.0, m * magnitude);
    }
    return std::max(1.0, 10 * magnitude);
}

// A value mark: the value in a small framed box centred on anchor's x, its
// bottom at anchor's y.
void drawMark(QPainter &p, const QPointF &anchor, const QString &text)
{
    p.setFont(markFont());
    const QFontMetricsF fm(p.font());
    // The box is the text plus 8 px across and 2 px down.
    const QSizeF size(fm.horizontalAdvance(text) + 8, fm.height() + 2);
    const QRectF box(anchor.x() - size.width() / 2, anchor.y() - size.height(), size.width(), size.height());
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(MarkFill);
    p.drawRect(box);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
}

void paintBars(QPainter &p, const QRectF &plot, const ChartData &chart)
{
    // n is at least 1, so the slot width stays finite with no points.
    const int n = std::max<int>(1, int(chart.points.size()));
    double maximum = 0;
    for (const auto &pt : chart.points)
        maximum = std::max(maximum, pt.value);
    // Using at least 1 keeps log10 finite in niceStep and the scale finite when every value is
    // zero, giving an axis from 0 to 1.
    const double step = niceStep(std::max(maximum, 1.0));
    // The axis top is the next whole step: a maximum of 137 with step 50 gives 150.
    const double top = std::ceil(std::max(maximum, 1.0) / step) * step;

    p.setFont(markFont());
    const QFontMetricsF fm(p.font());
    // The axis is as wide as the label of its largest value, the widest number it shows.
    const double axisWidth = fm.horizontalAdvance(valueText(top)) + 10;
    const double labelHeight = fm.height() + 6;
    const double markSpace = fm.height() + 10;
    // The depth is 22% of a slot, kept between 4 and 18 px; an 800 px plot with twelve points
    // gives about 14.7.
    const double depth = std::clamp(plot.width() / n * 0.22, 4.0, 18.0);

    // The box of the axes: front plane x0..x1 - depth, back plane shifted by
    // depth to the right and up.
    const double x0 = plot.left() + axisWidth;
    const double x1 = plot.right() - 4;
    const double yBase = plot.bottom() - labelHeight;
    const double yTop = plot.top() + markSpace;
    const double front = x1 - depth - x0;
    // Pixels per unit, chosen so the value top lands exactly on yTop on the back wall.
    const double scale = (yBase - depth - yTop) / top;

    // Back wall, left wall and floor in light greys, with the value lines.
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0.8));
    p.setBrush(QColor(0xF4, 0xF4, 0xF4));
    p.drawRect(QRectF(QPointF(x0 + depth, yTop), QPointF(x1, yBase - depth)));
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawPolygon(QPolygonF({QPointF(x0, yTop + depth), QPointF(x0 + depth, yTop), QPointF(x0 + depth, yBase - depth),
                             QPointF(x0, yBase)}));
    p.drawPolygon(QPolygonF({QPointF(x0, yBase), QPointF(x0 + depth, yBase - depth), QPointF(x1, yBase - depth),
                             QPointF(x1 - depth, yBase)}));
    // The half-step tolerance keeps floating-point sums from skipping the last line; top 150 and
    // step 50 give lines at 0, 50, 100 and 150.
    for (double v = 0; v <= top + step / 2; v += step) {
        const double y = yBase - depth - v * scale;
        p.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 0.8));
        p.drawLine(QPointF(x0 + depth, y), QPointF(x1, y));
        // The same level continues across the left wall, from its front edge to the back wall.
        p.drawLine(QPointF(x0, y + depth), QPointF(x0 + depth, y));
        p.setPen(Qt::black);
        // Labels sit at the front-edge height of their line, level with the bars' front faces.
        p.drawText(QRectF(plot.left(), y + depth - fm.height() / 2, axisWidth - 6, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, valueText(v));
    }

    const double slot = front / n;
    // Each bar fills 60% of its slot, centred, and is moved right and up by a tenth of the depth
    // so it stands inside the floor.
    const double width = slot * 0.6;
    const double barDepth = depth * 0.8;
    for (int i = 0; i < int(chart.points.size()); ++i) {
        const ChartPoint &pt = chart.points.at(i);
        const double x = x0 + i * slot + (slot - width) / 2 + depth * 0.1;
        const double yb = yBase - depth * 0.1;
        // Negative values are drawn as zero-height bars.
        const double h = std::max(0.0, pt.value) * scale;
        const QRectF face(x, yb - h, width, h);
        p.setPen(QPen(Outline, 0.6));
        p.setBrush(pt.color.darker(150));
        // The darker side face and the lighter top are drawn before the front face, which is
        // painted last and covers their shared edges.
        p.drawPolygon(QPolygonF({face.topRight(), face.topRight() + QPointF(barDepth, -barDepth),
                                 face.bottomRight() + QPointF(barDepth, -barDepth), face.bottomRight()}));
        p.setBrush(pt.color.lighter(125));
        p.drawPolygon(QPolygonF({face.topLeft(), face.topLeft() + QPointF(barDepth, -barDepth),
                                 face.topRight() + QPointF(barDepth, -barDepth), face.topRight()}));
        p.setBrush(pt.color);
        p.drawRect(face);
        // The mark is centred over the bar including half its depth, 3 px above the top face.
        drawMark(p, QPointF(x + width / 2 + barDepth / 2, yb - h - barDepth - 3), valueText(pt.value));

        // The month under its bar, shortened when the slot is narrow.
        p.setFont(markFont());
        QString label = pt.label;
        // A label too wide for its slot keeps its first three characters, so "Settembre" becomes
        // "Set".
        if (fm.horizontalAdvance(label) > slot - 2)
            label = label.left(3);
        p.setPen(Qt::black);
        p.drawText(QRectF(x0 + i * slot, yBase + 2, slot, labelHeight), Qt::AlignHCenter | Qt::AlignTop, label);
    }
}

// A point of the ellipse at angle degrees (counter-clockwise from three
// o'clock), as Qt's arcs place it.
QPointF onEllipse(const QRectF &e, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    // The y term is subtracted because screen y grows downward, so positive angles go up as Qt's
    // arcs do.
    return QPointF(e.center().x() + e.width() / 2 * std::cos(a), e.center().y() - e.height() / 2 * std::sin(a));
}

void paintPie(QPainter &p, const QRectF &plot, const ChartData &chart)
{
    // Values of zero or less add nothing and get no slice.
    double total = 0;
    for (const auto &pt : chart.points)
        total += std::max(0.0, pt.value);

    p.setFont(markFont());
    const QFontMetricsF fm(p.font());
    // Room for two text lines of marks above and below the pie.
    const double markRoom = fm.height() * 2 + 16;
    const double thickness = std::clamp(plot.height() * 0.08, 6.0, 30.0);
    const double flat = 0.55; // height of the top face over its width
    // The horizontal radius leaves room for a five-digit mark and 24 px on each side, and keeps 2
    // × ry plus thickness plus both mark bands within the plot's height; it never goes below 10.
    const double rx = std::max(10.0,
                               std::min(plot.width() / 2 - fm.horizontalAdvance(QStringLiteral("00000")) - 24,
                                        (plot.height() - thickness - 2 * markRoom) / (2 * flat)));
    const double ry = rx * flat;
    // The centre is raised by half the thickness so that the top face and the side together sit
    // centred.
    const QPointF c(plot.center().x(), plot.center().y() - thickness / 2);
    const QRectF topFace(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    const QRectF bottomFace = topFace.translated(0, thickness);

    // A zero total also covers a chart with no points and avoids dividing by zero below.
    if (total <= 0) {
        // No transits at all: the empty pie, its rim and its side.
        p.setPen(QPen(Outline, 0.8));
        p.setBrush(QColor(0xE0, 0xE0, 0xE0));
        p.drawEllipse(bottomFace);
        // The outlined rectangle supplies the side's two vertical edges; the unoutlined one just
        // inside paints over its top and bottom lines, and the top ellipse then covers its upper
        // half.
        p.drawRect(QRectF(topFace.left(), c.y(), topFace.width(), thickness));
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(topFace.left() + 1, c.y(), topFace.width() - 2, thickness));
        p.setPen(QPen(Outline, 0.8));
        p.setBrush(Qt::white);
        p.drawEllipse(topFace);
        return;
    }

    struct Slice {
        double from, to; // degrees, from > to: the slices run clockwise from twelve o'clock
        const ChartPoint *point;
    };
    QList<Slice> slices;
    // Slices start at 90°, twelve o'clock, and angles decrease, so they run clockwise. With a
    // total of 100, a first value of 25 spans 90° down to 0°.
    double at = 90;
    for (const auto &pt : chart.points) {
        if (pt.value <= 0)
            continue;
        const double span = pt.value / total * 360.0;
        slices.append({at, at - span, &pt});
        at -= span;
    }

    // The sides: only the front half of the rim (angles 180..360) is seen.
    for (const Slice &s : slices) {
        // Each slice is clipped against the visible half, 180..360, moved by whole turns. Since
        // slices lie between 90 and −270, the −180..0 copy is the one that meets them; the other
        // copies leave hi ≤ lo and are skipped.
        for (int turn = -2; turn <= 1; ++turn) {
            const double lo = std::max(s.to, 180.0 + 360 * turn);
            const double hi = std::min(s.from, 360.0 + 360 * turn);
            if (hi <= lo)
                continue;
            QPainterPath side;
            side.moveTo(onEllipse(topFace, lo));
            // The path runs along the top rim from lo to hi, down to the bottom rim, back along it
            // from hi to lo, then closes.
            side.arcTo(topFace, lo, hi - lo);
            side.lineTo(onEllipse(bottomFace, hi));
            side.arcTo(bottomFace, hi, lo - hi);
            side.closeSubpath();
            p.setPen(QPen(Outline, 0.6));
            p.setBrush(s.point->color.darker(150));
            // Sides are drawn before any top face, so the tops cover the sides' upper edges.
            p.drawPath(side);
        }
    }
    // The top faces, then the marks around them.
    for (const Slice &s : slices) {
        p.setPen(QPen(Outline, 0.6));
        p.setBrush(s.point->color);
        // drawPie takes sixteenths of a degree: it starts at the smaller angle and sweeps
        // counter-clockwise by the slice's span.
        p.drawPie(topFace, qRound(s.to * 16), qRound((s.from - s.to) * 16));
    }
    for (const Slice &s : slices) {
        const double mid = (s.from + s.to) / 2;
        // A negative sine puts the slice's middle in the lower, front half; there the leader
        // starts at the bottom of the rim.
        const bool front = std::sin(qDegreesToRadians(mid)) < 0;
        QPointF edge = onEllipse(topFace, mid);
        if (front)
            edge.ry() += thickness;
        // The leader ends on an ellipse 18 px beyond the top face, squashed by the same flat ratio
        // and moved down with the rim for front slices.
        const QRectF outer = topFace.adjusted(-18, -18 * flat, 18, 18 * flat).translated(0, front ? thickness : 0);
        const QPointF tip = onEllipse(outer, mid);
        p.setPen(QPen(Outline, 0.8));
        p.drawLine(edge, tip);
        // drawMark anchors by the box's bottom, so marks in the front half are moved down one text
        // line to hang below the tip; cos then moves each mark 14 px outward.
        const double up = std::sin(qDegreesToRadians(mid)) >= 0 ? 0 : fm.height() + 2;
        drawMark(p, QPointF(tip.x() + std::cos(qDegreesToRadians(mid)) * 14, tip.y() + up), valueText(s.point->value));
    }
}

void paintLegend(QPainter &p, const QRectF &box, const ChartData &chart)
{
    // The grid is computed again from the box's own width, matching what LayOutChart sized the box
    // with.
    const LegendGrid g = legendGrid(chart, box.width());
    p.setPen(QPen(Outline, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setFont(legendFont(true));
    const QFontMetricsF bold(p.font());
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left() + 8, box.top() + 4, box.width() - 16, bold.height()), Qt::AlignLeft | Qt::AlignVCenter,
               chart.legendTitle);
    p.setFont(legendFont(false));
    const QFontMetricsF fm(p.font());
    const double swatch = fm.height() - 4;
    // The grid of cells is centred in the box.
    const double left = box.left() + (box.width() - g.columns * g.entryWidth) / 2;
    for (int i = 0; i < int(chart.points.size()); ++i) {
        const int row = i / g.columns;
        const int column = i % g.columns;
        // Rows start below the bold title line plus 8 px.
        const QPointF at(left + column * g.entryWidth, box.top() + bold.height() + 8 + row * g.lineHeight);
        p.setPen(QPen(Outline, 0.6));
        p.setBrush(chart.points.at(i).color);
        p.drawRect(QRectF(at.x(), at.y() + (g.lineHeight - swatch) / 2, swatch, swatch));
        p.setPen(Qt::black);
        p.drawText(QRectF(at.x() + swatch + 6, at.y(), g.entryWidth - swatch - 6, g.lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, chart.points.at(i).label);
    }
}
} // namespace

ChartLayout LayOutChart(const QRectF &area, const ChartData &chart)
{
    // The margins are 10 px at the sides and 8 px at the top and bottom.
    const QRectF inner = area.adjusted(10, 8, -10, -8);
    const double titleHeight = QFontMetricsF(fontOf(chart.title)).height() + 10;
    const double footHeight = QFontMetricsF(fontOf(chart.foot)).height() + 8;
    const LegendGrid g = legendGrid(chart, inner.width());
    ChartLayout layout;
    layout.title = QRectF(inner.left(), inner.top(), inner.width(), titleHeight);
    layout.foot = QRectF(inner.left(), inner.bottom() - footHeight, inner.width(), footHeight);
    // The legend sits 6 px above the foot; the plot takes what lies between the title plus 6 px
    // and the legend minus 10 px.
    layout.legend = QRectF(inner.center().x() - g.size.width() / 2, layout.foot.top() - g.size.height() - 6,
                           g.size.width(), g.size.height());
    layout.plot =
        QRectF(QPointF(inner.left(), layout.title.bottom() + 6), QPointF(inner.right(), layout.legend.top() - 10));
    return layout;
}

void PaintChart(QPainter &painter, const QRectF &area, const ChartData &chart)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(area, Qt::white);
    const ChartLayout layout = LayOutChart(area, chart);
    painter.setFont(fontOf(chart.title));
    painter.setPen(chart.title.color);
    painter.drawText(layout.title, Qt::AlignCenter, chart.title.text);
    painter.setFont(fontOf(chart.foot));
    painter.setPen(chart.foot.color);
    painter.drawText(layout.foot, Qt::AlignCenter, chart.foot.text);
    // The plot is skipped when its space is 40 × 20 px or less; title, foot and legend are still
    // drawn.
    if (layout.plot.height() > 20 && layout.plot.width() > 40) {
        if (chart.kind == ChartKind::Bars)
            paintBars(painter, layout.plot, chart);
        else
            paintPie(painter, layout.plot, chart);
    }
    paintLegend(painter, layout.legend, chart);
    painter.restore();
}

bool PrintChart(QPrinter &printer, const ChartData &chart, int copies)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Lay the page out in screen pixels, then scale to the printer's dots.
    const double k = printer.resolution() / 96.0;
    // For a 600-dpi printer k is 6.25, and the area is the viewport divided by k, so after scaling
    // by k the chart fills the page.
    const QRect page = painter.viewport();
    const QRectF area(0, 0, page.width() / k, page.height() / k);
    for (int copy = 0; copy < copies; ++copy) {
        // A new page comes before each copy after the first, never before the first.
        if (copy > 0 && !printer.newPage())
            return false;
        // save and restore stop the scale from compounding from one copy to the next.
        painter.save();
        painter.scale(k, k);
        PaintChart(painter, area, chart);
        painter.restore();
    }
    return painter.end();
}

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
{
    // PaintChart fills the whole area with white, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartView::setChart(const ChartData &chart)
{
    // The chart is held by value; every setter ends in update() to schedule a repaint.
    m_chart = chart;
    update();
}

void ChartView::setKind(ChartKind kind)
{
    m_chart.kind = kind;
    update();
}

void ChartView::setPoints(const QList<ChartPoint> &points)
{
    m_chart.points = points;
    update();
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintChart(painter, rect(), m_chart);
}
