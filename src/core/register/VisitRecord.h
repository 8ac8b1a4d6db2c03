#pragma once
// One card of the gate register: one vehicle transit, entry and exit.
#include "core/store/RecordLayout.h"

#include <QString>

struct VisitRecord {
    static constexpr int Size = 1366;

    QString DataEnt, OraEnt, OperatoreEnt, Veicolo, Targa, Conduttore, Persone, Merce, Foglio, Tessere, Luogo, TelCel,
        Note, DataUsc, OraUsc, OperatoreUsc;

    static VisitRecord fromBytes(const QByteArray &bytes);
    // The layout of the kind, as the archive and its history read it.
    static const CardLayout &Layout();
    QByteArray toBytes() const;
    bool operator==(const VisitRecord &) const = default;
};

// The sixteen fields in file order.
inline constexpr std::array<FieldSpec<VisitRecord>, 16> VisitFields = {{
    {"DataEnt", 10, 0, &VisitRecord::DataEnt, "Data ingresso"},
    {"OraEnt", 5, 11, &VisitRecord::OraEnt, "Ora ingresso"},
    {"OperatoreEnt", 50, 17, &VisitRecord::OperatoreEnt, "Operatore entrata"},
    {"Veicolo", 50, 68, &VisitRecord::Veicolo, "Marca e modello veicolo"},
    {"Targa", 30, 119, &VisitRecord::Targa, "Targa"},
    {"Conduttore", 50, 150, &VisitRecord::Conduttore, "Conducente"},
    {"Persone", 250, 201, &VisitRecord::Persone, "Altre persone a bordo"},
    {"Merce", 250, 452, &VisitRecord::Merce, "Merce trasportata"},
    {"Foglio", 50, 703, &VisitRecord::Foglio, "Foglio di marcia"},
    {"Tessere", 120, 754, &VisitRecord::Tessere, "Tessere"},
    {"Luogo", 120, 875, &VisitRecord::Luogo, "Luogo destinazione"},
    {"TelCel", 50, 996, &VisitRecord::TelCel, "Telefono"},
    {"Note", 250, 1047, &VisitRecord::Note, "Note"},
    {"DataUsc", 10, 1298, &VisitRecord::DataUsc, "Data uscita"},
    {"OraUsc", 5, 1309, &VisitRecord::OraUsc, "Ora uscita"},
    {"OperatoreUsc", 50, 1315, &VisitRecord::OperatoreUsc, "Operatore uscita"},
}};
static_assert(LayoutIsContiguous(VisitFields, VisitRecord::Size));

inline VisitRecord VisitRecord::fromBytes(const QByteArray &bytes)
{
    return DecodeRecord(bytes, VisitFields, Size);
}

inline QByteArray VisitRecord::toBytes() const
{
    return EncodeRecord(*this, VisitFields, Size);
}

// The layout as the workstation's cache of the archives reads it.
// The entry and exit dates are indexed, for the daily lists.
inline const CardLayout &VisitLayout()
{
    static const CardLayout layout = [] {
        CardLayout l = MakeCardLayout(VisitFields, VisitRecord::Size);
        l.indexed = {FieldNamed(VisitFields, "DataEnt").offset, FieldNamed(VisitFields, "DataUsc").offset};
        return l;
    }();
    return layout;
}

inline const CardLayout &VisitRecord::Layout()
{
    return VisitLayout();
}
