/*
 * Describes how one fleet vehicle card is stored. The card is a struct of 37 text fields. A table
 * places each field at a fixed offset, taking one byte more than its capacity. The struct is
 * converted to and from its fixed-size record through that table. The same table yields the
 * CardLayout that VehicleLayout and VehicleRecord::Layout return, built once and shared.
 */
#pragma once
// One card of the company fleet: a vehicle with its data and up to three
// attached documents.
#include "core/store/RecordLayout.h"

#include <QString>

// Each QString holds one field's text, and the stored form is Size bytes laid out by
// VehicleFields.
struct VehicleRecord {
    // Each field takes its capacity plus one byte, so Desc03 at 3384 ends at 3384 + 1 + 250 =
    // 3635.
    static constexpr int Size = 3635;

    QString Veicolo, Marca, Modello, Colore, Alimentazione, Targa, Impianti, Telaio, Immatricolazione, Cilindrata,
        Cavalli, DataAcq, PrezzoAcq, Telepass, Posti, Peso, Viacard, Litro, Uso, Pneumatici, Assi, Ambientale, Officina,
        Compagnia, Incidenti, Stato, Conducente, CodFisc, Recapito, Disponibile, Note, File01, File02, File03, Desc01,
        Desc02, Desc03;

    static VehicleRecord fromBytes(const QByteArray &bytes);
    // The layout of the kind, as the archive and its history read it.
    static const CardLayout &Layout();
    QByteArray toBytes() const;
    // The defaulted comparison covers all 37 fields, attachments included.
    bool operator==(const VehicleRecord &) const = default;
};

// The 37 fields in file order: availability stands between Recapito and Note,
// and the three file names come before the three descriptions.
inline constexpr std::array<FieldSpec<VehicleRecord>, 37> VehicleFields = {{
    {"Veicolo", 50, 0, &VehicleRecord::Veicolo, "Tipo veicolo"},
    {"Marca", 50, 51, &VehicleRecord::Marca, "Marca"},
    {"Modello", 50, 102, &VehicleRecord::Modello, "Modello"},
    {"Colore", 50, 153, &VehicleRecord::Colore, "Colore"},
    {"Alimentazione", 50, 204, &VehicleRecord::Alimentazione, "Alimentazione"},
    {"Targa", 30, 255, &VehicleRecord::Targa, "Targa"},
    {"Impianti", 250, 286, &VehicleRecord::Impianti, "Impianti e accessori"},
    {"Telaio", 50, 537, &VehicleRecord::Telaio, "Telaio"},
    {"Immatricolazione", 30, 588, &VehicleRecord::Immatricolazione, "Data immatricolazione"},
    {"Cilindrata", 30, 619, &VehicleRecord::Cilindrata, "Cilindrata"},
    {"Cavalli", 30, 650, &VehicleRecord::Cavalli, "Cavalli fiscali / kW"},
    {"DataAcq", 30, 681, &VehicleRecord::DataAcq, "Data acquisto"},
    {"PrezzoAcq", 30, 712, &VehicleRecord::PrezzoAcq, "Prezzo acquisto"},
    {"Telepass", 50, 743, &VehicleRecord::Telepass, "Apparato Telepass"},
    {"Posti", 30, 794, &VehicleRecord::Posti, "Numero posti"},
    {"Peso", 30, 825, &VehicleRecord::Peso, "Peso massimo (in t)"},
    {"Viacard", 50, 856, &VehicleRecord::Viacard, "Tessera Viacard"},
    {"Litro", 30, 907, &VehicleRecord::Litro, "Km al litro"},
    {"Uso", 50, 938, &VehicleRecord::Uso, "Destinazione ed uso"},
    {"Pneumatici", 120, 989, &VehicleRecord::Pneumatici, "Pneumatici"},
    {"Assi", 30, 1110, &VehicleRecord::Assi, "Numero assi"},
    {"Ambientale", 30, 1141, &VehicleRecord::Ambientale, "Compatibilità ambientale"},
    {"Officina", 250, 1172, &VehicleRecord::Officina, "Estremi Libretto di circolazione e Certificato di proprietà"},
    {"Compagnia", 50, 1423, &VehicleRecord::Compagnia, "Compagnia assicurazione"},
    {"Incidenti", 250, 1474, &VehicleRecord::Incidenti, "Incidenti subiti"},
    {"Stato", 30, 1725, &VehicleRecord::Stato, "Stato veicolo"},
    {"Conducente", 50, 1756, &VehicleRecord::Conducente, "Proprietario o conducente"},
    {"CodFisc", 16, 1807, &VehicleRecord::CodFisc, "Codice fiscale"},
    {"Recapito", 50, 1824, &VehicleRecord::Recapito, "Tel. preferenziale"},
    {"Disponibile", 2, 1875, &VehicleRecord::Disponibile, "Disponibile"},
    {"Note", 250, 1878, &VehicleRecord::Note, "Note"},
    {"File01", 250, 2129, &VehicleRecord::File01, "Allegato 1"},
    {"File02", 250, 2380, &VehicleRecord::File02, "Allegato 2"},
    {"File03", 250, 2631, &VehicleRecord::File03, "Allegato 3"},
    {"Desc01", 250, 2882, &VehicleRecord::Desc01, "Descrizione allegato 1"},
    {"Desc02", 250, 3133, &VehicleRecord::Desc02, "Descrizione allegato 2"},
    {"Desc03", 250, 3384, &VehicleRecord::Desc03, "Descrizione allegato 3"},
}};
// The build fails unless LayoutIsContiguous accepts the table with Size. Each offset is the
// previous offset plus its capacity plus one: Veicolo at 0 with capacity 50 puts Marca at 51.
static_assert(LayoutIsContiguous(VehicleFields, VehicleRecord::Size));

inline VehicleRecord VehicleRecord::fromBytes(const QByteArray &bytes)
{
    // Decoding and encoding both follow VehicleFields, so any change to the table changes the
    // stored form and must keep Size in step.
    return DecodeRecord(bytes, VehicleFields, Size);
}

inline QByteArray VehicleRecord::toBytes() const
{
    return EncodeRecord(*this, VehicleFields, Size);
}

// The layout as the workstation's cache of the archives reads it.
inline const CardLayout &VehicleLayout()
{
    // Built on the first call from the same table and size. A static local's initialisation is
    // thread-safe from C++11 on.
    static const CardLayout layout = MakeCardLayout(VehicleFields, VehicleRecord::Size);
    return layout;
}

inline const CardLayout &VehicleRecord::Layout()
{
    // Both names return the same object, so the fleet code and the history code share one layout.
    return VehicleLayout();
}
