/*
 * Builds and prints the card on a portrait page. The page holds two identical copies of the
 * sixteen card rows: one for the driver above a cut line, one for the company below it, and a
 * footer with the moment of printing. VisitCardLayout creates named, empty text boxes.
 * btnStampaClick fills them by name from the card and hands the painting of the layout to
 * PrintReport.
 */
#include "gui/register/TfrmStampaVisita.h"
#include "ui_TfrmStampaVisita.h"

#include "core/text/Clock.h"
#include "core/text/TextRules.h"
#include "gui/report/Report.h"
#include "gui/kit/WindowKit.h"

#include <QPainter>

namespace {
const QColor LightSteelBlue(0xB0, 0xC4, 0xDE);
const QColor Gold(0xFF, 0xD7, 0x00);

// The label of each row, in card field order.
constexpr const char *RowLabels[16] = {"Data ingresso:",
                                       "Ora ingresso:",
                                       "Registrato da:",
                                       "Marca e modello veicolo:",
                                       "Targa:",
                                       "Conducente:",
                                       "Altre persone a bordo:",
                                       "Merce trasportata:",
                                       "Foglio di marcia:",
                                       "Tessere:",
                                       "Luogo destinazione:",
                                       "Telefono:",
                                       "Note:",
                                       "Data uscita:",
                                       "Ora uscita:",
                                       "Registrato da:"};

ReportElement box(const QString &name, QRectF mm, const QString &text, double points, QColor fill,
                  Qt::Alignment align = Qt::AlignHCenter)
{
    return ReportTextBox(name, mm, text, points, fill, align);
}

// One copy of the card, its top at `top` millimetres; memo names end in suffix.
void addCopy(QList<ReportElement> &elements, double top, const QString &suffix, const QString &copyLabel)
{
    elements << box(QStringLiteral("titArcata") + suffix, QRectF(1, top + 1, 188, 5.8),
                    QStringLiteral("SCHEDA RIEPILOGATIVA INGRESSO E USCITA VEICOLO"), 9, LightSteelBlue);
    for (int i = 0; i < 16; ++i) {
        // Rows start 7 mm below the copy's top, 5 mm apart and 4.6 mm tall. For example, the last
        // row of the lower copy starts at 108 + 7 + 75 = 190 mm.
        const double rowTop = top + 7 + 5 * i;
        ReportElement frame;
        frame.kind = ReportElement::Box;
        frame.mm = QRectF(1, rowTop, 188, 4.6);
        frame.frame = true;
        elements << frame;
        // The label box has no name, so it is never filled later. The value box is named "txt",
        // then the field name, then the suffix, for example txtTarga_A.
        elements << box({}, QRectF(2, rowTop + 0.5, 37.8, 3.5), QString::fromUtf8(RowLabels[i]), 7, Qt::transparent,
                        Qt::AlignLeft);
        elements << box(QStringLiteral("txt") + QLatin1String(VisitFields[i].name) + suffix,
                        QRectF(44, rowTop + 0.5, 144, 3.5), {}, 7, Qt::transparent, Qt::AlignLeft);
    }
    ReportElement rule;
    rule.kind = ReportElement::Line;
    // The vertical rule at 42 mm separates labels from values across all rows: 79.6 = 15 × 5 +
    // 4.6, which is the bottom of the last row.
    rule.mm = QRectF(QPointF(42, top + 7), QPointF(42, top + 7 + 79.6));
    elements << rule;
    // The copy label sits at top + 89, below the rows, which end at top + 86.6.
    elements << box({}, QRectF(109, top + 89, 80, 5.8), copyLabel, 9, LightSteelBlue);
}
} // namespace

ReportLayout VisitCardLayout()
{
    QList<ReportElement> elements;
    addCopy(elements, 0, QStringLiteral("_A"), QStringLiteral("COPIA PER CONDUCENTE"));
    ReportElement cut;
    cut.kind = ReportElement::CutLine;
    // The cut line lies at 102 mm, between the upper copy, which ends at 94.8 (89 + 5.8), and the
    // lower copy, which starts at 108.
    cut.mm = QRectF(QPointF(0, 102), QPointF(190, 102));
    elements << cut;
    addCopy(elements, 108, QStringLiteral("_B"), QStringLiteral("COPIA PER AZIENDA"));
    // The footer's placeholder text is replaced with the moment of printing when the card is
    // printed.
    elements << box(QStringLiteral("txtCalce"), QRectF(1, 270, 188, 5.8), QStringLiteral("Data e ora stampa"), 8, Gold);
    // The title memo of the upper copy keeps its own name.
    for (ReportElement &e : elements) {
        if (e.name == QLatin1String("titArcata_A"))
            e.name = QStringLiteral("titArcataSup");
        else if (e.name == QLatin1String("titArcata_B"))
            e.name = QStringLiteral("titArcataInf");
    }
    return ReportLayout(QPageLayout::Portrait, elements);
}

TfrmStampaVisita::TfrmStampaVisita(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmStampaVisita>())
{
    ui->setupUi(this);
    connect(ui->btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnStampa, &QPushButton::clicked, this, &TfrmStampaVisita::btnStampaClick);
    AttachAccessibleNames(this, {});
    MakeFixedWindow(this);
    CenterWindow(this, parent);
}

TfrmStampaVisita::~TfrmStampaVisita() = default;

// Both copies from the card's texts, trimmed, and the moment of printing; the
// window closes whether the print dialog was confirmed or not.
void TfrmStampaVisita::btnStampaClick()
{
    ReportLayout layout = VisitCardLayout();
    for (const auto &field : VisitFields) {
        // Each trimmed value goes into the same memo in both copies, _A and _B.
        const QString text = Trim(m_card.*(field.member));
        const QString memo = QStringLiteral("txt") + QLatin1String(field.name);
        layout.setText(memo + QStringLiteral("_A"), text);
        layout.setText(memo + QStringLiteral("_B"), text);
    }
    const QDateTime now = CurrentDateTime();
    // For example, printing at 14:05:09 ends the footer with "alle ore 14:05:09"; the date part
    // comes from DateText.
    layout.setText(QStringLiteral("txtCalce"),
                   QStringLiteral("Stampa eseguita in data ") + DateText(now.date()) + QStringLiteral(" alle ore ")
                       + now.time().toString(QStringLiteral("HH:mm:ss")));
    // Painting uses the orientation the layout was built with.
    PrintReport(this, layout.orientation(), [&layout](QPainter &painter, QPrinter &) { layout.paint(painter); });
    accept();
}
