/*
 * Builds the ordered list of sections for the printed guide. Each section has a title, a list of
 * paragraphs, a function that draws a picture of a screen or dialog, a list of (button, what it
 * does) pairs and a list of closing paragraphs. Paragraphs come either from help topics, split
 * with paragraphs() and picked by index, or from text written here. The pictures are not taken
 * while the list is built. Each picture function runs the shared Camera only when it is called, so
 * it shows whatever the archives hold at that moment; WriteGuideSampleFleet and the year archive
 * opened for the register screen supply that content.
 */
#include "GuideSections.h"
#include "WindowCamera.h"

#include "gui/help/HelpTopics.h"
#include "gui/help/TfrmGuida.h"
#include "gui/help/TfrmInfo.h"
#include "gui/help/TfrmSplash.h"
#include "gui/checks/TfrmCodFisc.h"
#include "gui/checks/TfrmPartitaIva.h"
#include "gui/fleet/TfrmAllegaCartella.h"
#include "gui/fleet/TfrmDisponibili.h"
#include "gui/fleet/TfrmExpFlotta.h"
#include "gui/fleet/TfrmScadenze.h"
#include "gui/fleet/TfrmScadenzeFlotta.h"
#include "gui/fleet/TfrmTrovaFlotta.h"
#include "gui/register/TfrmRegistro.h"
#include "core/register/YearArchive.h"
#include "core/fleet/FleetArchive.h"
#include "core/fleet/VehicleDeadlines.h"
#include "core/settings/Settings.h"
#include "core/store/Workstation.h"
#include "core/store/DataFileNames.h"
#include "gui/register/TfrmEntratiOggi.h"
#include "gui/register/TfrmExpVisite.h"
#include "gui/register/TfrmNonUsciti.h"
#include "gui/register/TfrmStampaVisita.h"
#include "gui/register/TfrmTrovaVisite.h"
#include "gui/register/TfrmUscitiOggi.h"
#include "gui/register/TfrmTargheSegnalate.h"
#include "gui/backup/TfrmCopiaSicurezza.h"
#include "gui/settings/TfrmImpostazioni.h"
#include "gui/history/TfrmStorico.h"
#include "gui/register/TfrmDatiPersonali.h"
#include "core/register/FlaggedPlates.h"
#include "gui/kit/Navigator.h"
#include "gui/kit/TfrmCalendario.h"

namespace {
// The windows at the size of a common desktop.
const WindowCamera Camera{QRect(0, 0, 1280, 800), 50};

// A screen as the program shows it.
std::function<QImage()> screen(ScreenId id, std::function<void(QWidget *)> prepare = {})
{
    // Captures id and prepare by value, so the returned function stays usable after this call
    // returns. Each call takes a new picture, running prepare on the window first when one is
    // given.
    return [id, prepare] { return Camera.ScreenPicture(id, prepare); };
}

// A dialog opened by its owner screen, as a fresh instance, with what the
// owner hands it (args after the owner).
template <class Dialog, class... Args>
std::function<QImage()> dialog(ScreenId owner, std::function<void(Dialog &)> prepare = {}, Args... args)
{
    // The pack is captured by copy and passed again to DialogPicture on every call. The arguments
    // are therefore evaluated once, when the section list is built, not when the picture is taken.
    // For example, the date handed to TfrmScadenzeFlotta below is the date at build time.
    return [owner, prepare, args...] { return Camera.DialogPicture<Dialog>(owner, prepare, args...); };
}

// A paragraph is text between blank lines, that is, between two consecutive CRLF pairs. Empty
// pieces are dropped, so "a\r\n\r\n\r\n\r\nb" gives ["a", "b"], not three items. The indexes used
// below count only non-empty paragraphs, so editing a help topic's text can shift which paragraph
// a section receives.
QStringList paragraphs(const HelpTopic &topic)
{
    return topic.text.split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts);
}
} // namespace

// The vehicle shown in the deadlines dialog and stored as the first card by WriteGuideSampleFleet.
// Fields not set here keep their default values.
VehicleRecord GuideSampleVehicle()
{
    VehicleRecord v;
    v.Veicolo = QStringLiteral("Autocarro");
    v.Marca = QStringLiteral("Iveco");
    v.Modello = QStringLiteral("Daily");
    v.Targa = QStringLiteral("EF456GH");
    v.Peso = QStringLiteral("3,5");
    v.Immatricolazione = QStringLiteral("03/2019");
    return v;
}

// Appends three sample cards to the fleet archive and writes deadlines for card numbers 1 to 3, so
// the fleet screens and deadline lists have rows to show. It adds to whatever the archive already
// holds and does not clear it first.
void WriteGuideSampleFleet()
{
    VehicleRecord bus, car;
    car.Veicolo = QStringLiteral("Autovettura");
    car.Marca = QStringLiteral("Fiat");
    car.Modello = QStringLiteral("Panda");
    car.Targa = QStringLiteral("AB123CD");
    bus.Veicolo = QStringLiteral("Autobus");
    bus.Marca = QStringLiteral("Iveco");
    bus.Modello = QStringLiteral("Crossway");
    bus.Targa = QStringLiteral("GH789JK");
    // card is a copy of each vehicle, so setting the driver and availability here changes only
    // what is appended, not GuideSampleVehicle's result or car and bus.
    for (VehicleRecord card : {GuideSampleVehicle(), car, bus}) {
        card.Conducente = QStringLiteral("Mario Rossi");
        card.Disponibile = AvailableYes;
        FleetArchive::AppendCard(card);
    }
    // Each set fills only some deadlines: the first has insurance and road tax, the second
    // insurance and service, the third the inspection. The rest stay at their default values.
    VehicleDeadlines first;
    first.Assicurazione = QStringLiteral("30/11/2021");
    first.Bollo = QStringLiteral("31/01/2022");
    VehicleDeadlines second;
    second.Assicurazione = QStringLiteral("10/11/2021");
    second.Tagliando = QStringLiteral("01/12/2021");
    VehicleDeadlines third;
    third.Revisione = QStringLiteral("31/10/2021");
    // Pointers let the loop below pick a set by index without copying it.
    const VehicleDeadlines *all[] = {&first, &second, &third};
    // card - 1 maps card numbers 1, 2, 3 to indexes 0, 1, 2 of all. So card 1 gets first, card 2
    // gets second and card 3 gets third.
    for (int card = 1; card <= 3; ++card)
        DeadlineFile::StoreIfUnchanged(FleetArchive::At().Path(), card, std::nullopt, *all[card - 1]);
}

// The order of the appends below is the order of the sections in the guide. Several help topics
// are split again for each use, and some paragraphs are used by more than one section.
QList<GuideSection> GuideSections()
{
    QList<GuideSection> sections;
    // Split once and used twice: paragraph 0 opens the introduction, and the last six paragraphs
    // close the main menu section. QList::value returns an empty string for a missing index
    // instead of failing.
    const QStringList overview = paragraphs(HelpStartMenu());

    // A section with text only. The empty braces leave the picture function, the buttons and the
    // closing paragraphs empty.
    sections.append({QStringLiteral("Introduzione"),
                     {overview.value(0),
                      QStringLiteral("Questa guida descrive, una per una, le finestre del programma: per ciascuna "
                                     "mostra l'immagine della finestra reale e spiega che cosa fanno i suoi "
                                     "pulsanti. In ogni finestra il pulsante con il punto interrogativo apre la "
                                     "guida in linea dell'argomento, e dalla guida in linea il collegamento "
                                     "\"Visualizza guida in formato PDF\" apre questo documento.")},
                     {},
                     {},
                     {}});

    // The first-access password is inserted into the text through %1, converted from Latin-1, so
    // the guide always prints the value the program actually checks.
    sections.append(
        {QStringLiteral("Accesso al programma"),
         {QStringLiteral("All'avvio compare la finestra di autenticazione: si scrive la password di accesso e si "
                         "preme il pulsante di conferma. Con la password corretta si apre il menu principale; "
                         "con una password errata il programma lo segnala e si può riprovare."),
          QStringLiteral("Al primo accesso la password è %1 (le lettere si possono scrivere indifferentemente in "
                         "maiuscolo o in minuscolo). È consigliabile cambiarla subito.")
              .arg(QString::fromLatin1(FirstAccessPassword))},
         screen(ScreenId::Login),
         {{QStringLiteral("Cambia password"), QStringLiteral("apre la finestra per cambiare la password di accesso.")}},
         {}});

    // A plain screen picture with no preparation step.
    sections.append(
        {QStringLiteral("Cambio della password"),
         {QStringLiteral("Si scrive la password in uso e, due volte, la nuova password; alla conferma la nuova "
                         "password sostituisce la precedente per tutte le postazioni che usano la stessa "
                         "cartella del programma. Chiudendo la finestra si torna all'autenticazione.")},
         screen(ScreenId::ChangePassword),
         {},
         {}});

    // overview.mid(overview.size() - 6) takes the last six paragraphs of the start menu topic. For
    // example, with 8 paragraphs it takes indexes 2 to 7. They become the section's closing
    // paragraphs, after the button list.
    sections.append(
        {QStringLiteral("Menu principale"),
         {QStringLiteral("Il menu principale conduce alle due applicazioni del programma, il registro degli "
                         "ingressi e delle uscite dei veicoli e il parco automezzi, oltre alla guida, alle "
                         "informazioni sul programma e al sito del produttore.")},
         screen(ScreenId::StartMenu),
         {{QStringLiteral("Ingressi e Uscite Veicoli"),
           QStringLiteral("apre il menu del registro, con la scelta dell'anno.")},
          {QStringLiteral("Parco Automezzi"), QStringLiteral("apre la scheda dei veicoli dell'azienda.")},
          {QStringLiteral("Guida"), QStringLiteral("apre la guida in linea del programma.")},
          {QStringLiteral("Informazioni, riconoscimenti e sito"),
           QStringLiteral("mostrano le informazioni sul programma e i recapiti del produttore.")},
          {QStringLiteral("Impostazioni"), QStringLiteral("apre le impostazioni del programma.")},
          {QStringLiteral("Copia di sicurezza"),
           QStringLiteral("apre la finestra per creare una copia di sicurezza dei dati o ripristinarne una.")},
          {QStringLiteral("Esci"), QStringLiteral("chiude il programma.")}},
         overview.mid(overview.size() - 6)});

    // Only the first paragraph of the register topic is used here. The following paragraphs are
    // spread over the register sections below.
    sections.append(
        {QStringLiteral("Menu del registro"),
         {paragraphs(HelpRegister()).value(0),
          QStringLiteral("Il riquadro \"Grafici statistici transiti mensili\" apre le statistiche; "
                         "l'anno delle statistiche si sceglie nella finestra delle statistiche.")},
         screen(ScreenId::YearMenu),
         {{QStringLiteral("Apri (registrazione)"),
           QStringLiteral("apre la scheda del registro sull'archivio dell'anno indicato (quattro cifre).")},
          {QStringLiteral("Apri (grafici statistici)"), QStringLiteral("apre le statistiche dei transiti.")},
          {QStringLiteral("Dati personali"),
           QStringLiteral("apre l'elenco degli anni per cancellare i dati personali di quelli conclusi.")},
          {QStringLiteral("Esci"), QStringLiteral("torna al menu principale.")}},
         {}});

    // mid(1, 6) gives the six paragraphs at indexes 1 through 6 of the register topic.
    sections.append(
        {QStringLiteral("Scheda del registro"),
         paragraphs(HelpRegister()).mid(1, 6),
         screen(ScreenId::Register,
                [](QWidget *) {
                    // The prepare step ignores the window it receives and looks up the register
                    // screen through Navigator. qobject_cast gives null when that screen is not a
                    // TfrmRegistro, and then no year is opened. Otherwise the sample year 2021 is
                    // loaded before the picture is taken.
                    if (auto *editor = qobject_cast<TfrmRegistro *>(Navigator::Screen(ScreenId::Register)))
                        editor->OpenYear(QStringLiteral("2021"));
                }),
         {{QStringLiteral("Nuovo"), QStringLiteral("prepara una scheda vuota con la data e l'ora attuali.")},
          {QStringLiteral("Salva"),
           QStringLiteral("controlla i campi obbligatori e le date, poi inserisce la scheda in archivio oppure "
                          "salva le modifiche alla scheda richiamata.")},
          {QStringLiteral("Frecce"),
           QStringLiteral("mostrano la prima, la precedente, la successiva e l'ultima scheda.")},
          {QStringLiteral("Targhe segnalate"), QStringLiteral("apre l'elenco delle targhe segnalate.")},
          {QStringLiteral("Storico"), QStringLiteral("mostra lo storico delle modifiche della scheda corrente.")},
          {QStringLiteral("Campi della data"),
           QStringLiteral("un tasto qualsiasi apre il calendario; Canc o Backspace svuotano il campo.")},
          {QStringLiteral("Esci"), QStringLiteral("torna al menu principale.")}},
         {}});

    // Paragraphs 7 and 10 of the register topic surround text written here. The section has no
    // picture and no buttons.
    sections.append({QStringLiteral("Richiamo dei dati dalla targa"),
                     {paragraphs(HelpRegister()).value(7),
                      QStringLiteral("Quando i dati vengono richiamati da una scheda, la riga di stato in basso "
                                     "indica il numero e la data di quella scheda; quando vengono dal parco "
                                     "automezzi, lo dice. Se più schede della stessa targa risultano aperte, "
                                     "viene proposta la più recente. Un archivio dell'anno precedente mancante "
                                     "o illeggibile viene semplicemente ignorato."),
                      paragraphs(HelpRegister()).value(10)},
                     {},
                     {},
                     {}});

    // The flagged-plates file name comes from DataFileNames, so the text names the same file the
    // program uses. The dialog is shown as opened from the register screen, with no extra
    // arguments.
    sections.append(
        {QStringLiteral("Targhe segnalate"),
         {paragraphs(HelpRegister()).value(8),
          QStringLiteral("Per aggiungere una targa si scrivono la targa e il motivo e si preme "
                         "\"Aggiungi\"; una targa già presente riceve il nuovo motivo. Per toglierla "
                         "si seleziona la riga e si preme \"Rimuovi\". Ogni modifica viene salvata "
                         "subito nel file %1 della cartella del programma, senza "
                         "perdere quanto aggiunto nel frattempo da un'altra postazione.")
              .arg(DataFileNames::FlaggedPlatesFile())},
         dialog<TfrmTargheSegnalate>(ScreenId::Register),
         {{QStringLiteral("Aggiungi"), QStringLiteral("aggiunge all'elenco la targa scritta, con il motivo.")},
          {QStringLiteral("Rimuovi"), QStringLiteral("toglie dall'elenco la targa selezionata.")},
          {QStringLiteral("Chiudi"), QStringLiteral("chiude la finestra.")}},
         {}});

    // The calendar dialog gets no prepare step and nullptr as its one argument after the owner.
    sections.append({QStringLiteral("Calendario"),
                     {QStringLiteral("Il calendario si apre dai campi della data della scheda del registro: si "
                                     "sceglie il giorno e si preme \"Importa\" (oppure Invio o un doppio clic) per "
                                     "riportarlo nel campo; \"Annulla\" lascia il campo com'era.")},
                     dialog<TfrmCalendario>(ScreenId::Register, {}, nullptr),
                     {},
                     {}});

    // One picture, the not-yet-exited list, stands for all the daily lists. It gets the 2021 year
    // archive and nullptr.
    sections.append({QStringLiteral("Elenchi giornalieri del registro"),
                     {paragraphs(HelpRegister()).value(6),
                      QStringLiteral("Ogni elenco mostra una riga per scheda; un doppio clic sulla riga carica la "
                                     "scheda nella finestra del registro. La casella di ricerca trova una riga "
                                     "dell'elenco e l'elenco può essere stampato."),
                      paragraphs(HelpRegister()).value(9)},
                     dialog<TfrmNonUsciti>(ScreenId::Register, {}, YearArchive::Of(QStringLiteral("2021")), nullptr),
                     {},
                     {}});

    // The search dialog gets the same 2021 archive and nullptr as the daily lists.
    sections.append({QStringLiteral("Ricerca nel registro"),
                     {paragraphs(HelpRegister()).value(5),
                      QStringLiteral("Nelle righe trovate un doppio clic carica la scheda nella finestra del "
                                     "registro.")},
                     dialog<TfrmTrovaVisite>(ScreenId::Register, {}, YearArchive::Of(QStringLiteral("2021")), nullptr),
                     {},
                     {}});
    // The two arguments fill %1 with the history ending and %2 with the 2021 archive file name. So
    // "%2%1" prints the archive name immediately followed by the ending, matching the rule the
    // sentence states.
    sections.append({QStringLiteral("Storico delle modifiche"),
                     {paragraphs(HelpRegister()).value(11),
                      QStringLiteral("Lo storico di ogni archivio è il file con lo stesso nome e l'estensione "
                                     "%1 (per esempio %2%1), un testo che si può leggere con "
                                     "qualsiasi editor, una voce per riga. Le schede salvate prima che il "
                                     "programma tenesse lo storico hanno solo le voci successive.")
                          .arg(DataFileNames::HistoryEnding(), DataFileNames::YearArchiveFile(2021))},
                     dialog<TfrmStorico>(ScreenId::Register, {}, YearArchive::Of(QStringLiteral("2021")).Path(), 1),
                     {{QStringLiteral("Trova"), QStringLiteral("trova una riga dello storico.")},
                      {QStringLiteral("Stampa"), QStringLiteral("stampa lo storico della scheda.")},
                      {QStringLiteral("Chiudi"), QStringLiteral("chiude la finestra.")}},
                     {}});
    // Paragraph 12 of the register topic. The dialog is opened from the year menu and is given the
    // program folder.
    sections.append({QStringLiteral("Dati personali degli anni passati"),
                     {paragraphs(HelpRegister()).value(12),
                      QStringLiteral("Si seleziona l'anno e si preme \"Anonimizza\": il programma chiede conferma "
                                     "indicando l'anno e il numero delle schede. L'archivio e il suo storico "
                                     "vengono riscritti per intero e sostituiti solo a lavoro finito, mentre le "
                                     "altre postazioni attendono: se qualcosa va storto, non cambia nulla. Lo "
                                     "storico dell'anno ricomincia con la voce \"anonimizzazione\".")},
                     dialog<TfrmDatiPersonali>(ScreenId::YearMenu, {}, ProgramFolder()),
                     {{QStringLiteral("Anonimizza"),
                       QStringLiteral("cancella i dati personali dell'anno selezionato, dopo la conferma.")},
                      {QStringLiteral("Chiudi"), QStringLiteral("chiude la finestra.")}},
                     {}});
    // A print-preview dialog taken from the register screen, with no arguments and no buttons
    // listed.
    sections.append({QStringLiteral("Stampa della scheda del registro"),
                     {QStringLiteral("La scheda visualizzata si stampa in due copie su un unico foglio A4, una per "
                                     "il conducente e una per l'azienda, separate dalla linea di taglio.")},
                     dialog<TfrmStampaVisita>(ScreenId::Register),
                     {},
                     {}});
    // The whole export help topic becomes this section's text.
    sections.append({QStringLiteral("Esportazione del registro"),
                     paragraphs(HelpRegisterExport()),
                     dialog<TfrmExpVisite>(ScreenId::Register, {}, YearArchive::Of(QStringLiteral("2021"))),
                     {},
                     {}});

    // Paragraphs 0 and 1 of the statistics topic go here. Paragraphs from index 2 on go to the
    // chart section that follows, so together the two sections cover the whole topic once.
    GuideSection statistics{QStringLiteral("Statistiche dei transiti"),
                            paragraphs(HelpStatistics()).mid(0, 2),
                            screen(ScreenId::Statistics),
                            {},
                            {}};
    sections.append(statistics);
    // The same statistics screen, pictured again after OpenSampleChart runs with the window and
    // the control name "btnBarre". This shows a chart instead of the bare screen.
    sections.append(
        {QStringLiteral("Grafico delle statistiche"),
         paragraphs(HelpStatistics()).mid(2),
         screen(ScreenId::Statistics, [](QWidget *window) { OpenSampleChart(window, "btnBarre"); }),
         {{QStringLiteral("Visualizza grafico a torta"),
           QStringLiteral("mostra i dodici mesi come fette di una torta.")},
          {QStringLiteral("Visualizza grafico a barre"),
           QStringLiteral("mostra i dodici mesi come barre tridimensionali.")},
          {QStringLiteral("Stampa grafico"),
           QStringLiteral("chiede conferma e il numero di copie (al massimo 99 per volta), poi stampa il grafico "
                          "in orizzontale, una pagina per copia.")},
          {QStringLiteral("Esci"), QStringLiteral("torna al menu principale.")}},
         {QStringLiteral("Il tipo di grafico scelto resta in uso finché il programma rimane aperto.")}});

    // The settings file name is inserted through DataFileNames. The limits and defaults described
    // in the text are not read from Settings here.
    sections.append({QStringLiteral("Impostazioni"),
                     {QStringLiteral("L'icona \"Impostazioni\" del menu principale apre le impostazioni del "
                                     "programma. Le impostazioni sono conservate nel file %1 della "
                                     "cartella del programma e valgono per tutte le postazioni che la "
                                     "condividono; se il file manca o è danneggiato valgono i valori "
                                     "predefiniti.")
                          .arg(DataFileNames::SettingsFile()),
                      QStringLiteral("\"Permanenza massima all'interno\" è il numero di ore oltre il quale un "
                                     "veicolo non ancora uscito viene segnato \"OLTRE IL LIMITE\" nell'elenco "
                                     "\"Veicoli non ancora usciti\" (8 ore se non indicato; 0 toglie il limite)."),
                      QStringLiteral("\"Conservazione dei dati personali del registro\" è il numero di mesi, dalla "
                                     "fine di un anno, per cui i dati personali delle sue schede vanno conservati "
                                     "prima di poterli cancellare con \"Dati personali\" (0: nessun limite, "
                                     "ogni anno concluso).")},
                     dialog<TfrmImpostazioni>(ScreenId::StartMenu),
                     {{QStringLiteral("Salva"), QStringLiteral("salva le impostazioni modificate.")},
                      {QStringLiteral("Chiudi"), QStringLiteral("chiude la finestra.")}},
                     {}});

    // The whole backup topic is used. The dialog is opened from the main menu and given the
    // program folder.
    sections.append(
        {QStringLiteral("Copia di sicurezza"),
         paragraphs(HelpBackup()),
         dialog<TfrmCopiaSicurezza>(ScreenId::StartMenu, {}, ProgramFolder()),
         {{QStringLiteral("Crea copia"),
           QStringLiteral("chiede la cartella in cui creare la copia, la crea, la rilegge e la controlla.")},
          {QStringLiteral("Ripristina copia"),
           QStringLiteral("chiede la cartella di una copia, la controlla, elenca i file che saranno "
                          "sostituiti e, alla conferma, mette i dati della copia al posto di quelli "
                          "attuali.")},
          {QStringLiteral("Guida"), QStringLiteral("apre la guida in linea delle copie di sicurezza.")},
          {QStringLiteral("Chiudi"), QStringLiteral("chiude la finestra.")}},
         {}});

    // The first five fleet paragraphs describe the fleet screen, and everything from index 5 on
    // closes that section. Paragraphs 5 and 6 are used again by the search and availability
    // dialogs, and paragraph 2 by the attachments dialog.
    const QStringList fleet = paragraphs(HelpFleet());
    sections.append({QStringLiteral("Parco automezzi"), fleet.mid(0, 5), screen(ScreenId::Fleet), {}, fleet.mid(5)});
    sections.append({QStringLiteral("Ricerca nel parco automezzi"),
                     {fleet.value(5)},
                     dialog<TfrmTrovaFlotta>(ScreenId::Fleet, {}, FleetArchive::At(), nullptr),
                     {},
                     {}});
    sections.append({QStringLiteral("Veicoli disponibili"),
                     {fleet.value(6)},
                     dialog<TfrmDisponibili>(ScreenId::Fleet, {}, FleetArchive::At(), nullptr),
                     {},
                     {}});
    // The attachments dialog is given a default-constructed VehicleAttachments and nullptr.
    sections.append({QStringLiteral("Documenti allegati"),
                     {fleet.value(2)},
                     dialog<TfrmAllegaCartella>(ScreenId::Fleet, {}, VehicleAttachments{}, nullptr),
                     {},
                     {}});
    // The first five deadline paragraphs describe the single-vehicle window. The rest describe the
    // fleet-wide list.
    const QStringList deadlines = paragraphs(HelpDeadlines());
    // Load() runs before the picture. The window is given the fleet archive, card 1 and the sample
    // vehicle. If WriteGuideSampleFleet has run on an empty archive, card 1 is that vehicle and
    // has the insurance and road-tax dates stored for it.
    sections.append(
        {QStringLiteral("Scadenze degli automezzi"),
         deadlines.mid(0, 5),
         dialog<TfrmScadenze>(
             ScreenId::Fleet, [](TfrmScadenze &window) { window.Load(); }, FleetArchive::At(), 1, GuideSampleVehicle()),
         {{QStringLiteral("..."), QStringLiteral("apre il calendario per scegliere la data del campo accanto.")},
          {QStringLiteral("Accetta"), QStringLiteral("conferma la data di revisione proposta dal programma.")},
          {QStringLiteral("Salva"), QStringLiteral("controlla le date e salva le scadenze del veicolo.")},
          {QStringLiteral("Guida"), QStringLiteral("apre la guida in linea delle scadenze.")},
          {QStringLiteral("Chiudi"), QStringLiteral("chiude la finestra senza salvare.")}},
         {}});
    // The current date and the notice-days setting are read here, when the section list is built,
    // and passed to the dialog on every later picture.
    sections.append({QStringLiteral("Scadenze automezzi"),
                     deadlines.mid(5),
                     dialog<TfrmScadenzeFlotta>(ScreenId::StartMenu, {}, FleetArchive::At(), CurrentDateTime().date(),
                                                Settings::Value(Settings::DeadlineNoticeDays), nullptr),
                     {{QStringLiteral("Stampa"), QStringLiteral("stampa l'elenco.")},
                      {QStringLiteral("Esporta"),
                       QStringLiteral("scrive l'elenco nel foglio di calcolo Scadenze_Automezzi.xls della cartella "
                                      "del programma.")}},
                     {}});
    sections.append({QStringLiteral("Esportazione del parco automezzi"),
                     paragraphs(HelpFleetExport()),
                     dialog<TfrmExpFlotta>(ScreenId::Fleet, {}, FleetArchive::At()),
                     {},
                     {}});
    // The prepare step fills in a sample code before the picture, so the check window is not shown
    // empty.
    sections.append({QStringLiteral("Controllo del codice fiscale"),
                     {QStringLiteral("Dalla scheda del parco automezzi si controlla che il codice fiscale del "
                                     "proprietario o del conducente sia scritto correttamente.")},
                     dialog<TfrmCodFisc>(ScreenId::Fleet,
                                         [](TfrmCodFisc &check) { check.SetCode(QStringLiteral("RSSMRA85T10A562S")); }),
                     {},
                     {}});
    // As with the tax code above, a sample VAT number is set before the picture is taken.
    sections.append(
        {QStringLiteral("Controllo della partita IVA"),
         {QStringLiteral("Allo stesso modo si controlla la partita IVA di un proprietario che sia "
                         "un'azienda.")},
         dialog<TfrmPartitaIva>(ScreenId::Fleet,
                                [](TfrmPartitaIva &check) { check.SetNumber(QStringLiteral("00743110157")); }),
         {},
         {}});

    // The help window is pictured showing the statistics topic.
    sections.append({QStringLiteral("Guida in linea, informazioni e riconoscimenti"),
                     {QStringLiteral("La guida in linea mostra l'argomento della finestra da cui è stata aperta; "
                                     "il collegamento in basso apre questo manuale. Le finestre delle informazioni "
                                     "e dei riconoscimenti riportano l'indirizzo di posta elettronica e il sito "
                                     "del produttore.")},
                     dialog<TfrmGuida>(ScreenId::StartMenu, [](TfrmGuida &help) { help.ShowTopic(HelpStatistics()); }),
                     {},
                     {}});
    // A picture with no text and no buttons.
    sections.append({QStringLiteral("Informazioni su Varcanto"), {}, dialog<TfrmInfo>(ScreenId::StartMenu), {}, {}});

    // The closing text-only section. It names the data files through DataFileNames, using 2021 as
    // the example year archive.
    sections.append(
        {QStringLiteral("Dove si trovano i dati"),
         {QStringLiteral("Tutti i dati si trovano nella cartella del programma: gli archivi del registro (un file "
                         "per anno, per esempio %1), l'archivio del parco automezzi "
                         "(%2) con le scadenze dei veicoli (%3), la "
                         "cartella %4 con i documenti allegati ai veicoli, i fogli di calcolo "
                         "esportati e questo manuale.")
              .arg(DataFileNames::YearArchiveFile(2021), DataFileNames::FleetFile(), DataFileNames::DeadlinesFile(),
                   DataFileNames::AttachmentsFolder()),
          QStringLiteral("Le copie di sicurezza si creano e si ripristinano dall'icona \"Copia di sicurezza\" del "
                         "menu principale. Si può anche copiare l'intera cartella, per esempio su una chiavetta "
                         "USB, quando nessuna postazione sta lavorando; dalla chiavetta il programma funziona "
                         "allo stesso modo."),
          QStringLiteral("Più postazioni possono lavorare sugli stessi archivi condividendo la cartella in rete "
                         "locale: ogni azione apre l'archivio, legge o scrive ciò che serve e lo chiude, così "
                         "ogni postazione vede subito le schede inserite dalle altre. Quando due postazioni "
                         "salvano nello stesso momento, il programma fa attendere la seconda per un istante e "
                         "le schede ricevono numeri diversi; se l'archivio resta occupato troppo a lungo, il "
                         "salvataggio non avviene e il programma lo segnala.")},
         {},
         {},
         {}});
    // Each section carries only its texts and picture functions. No picture has been taken yet.
    return sections;
}
