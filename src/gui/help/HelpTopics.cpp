/*
 * Builds the help topics shown in the help window. Each function returns a fresh HelpTopic: the
 * title is a fixed Italian line, and the text is a list of Italian paragraphs passed through
 * joinParagraphs. Two helpers supply paragraphs used by more than one topic. statisticsParagraphs
 * closes the register topic and is the whole statistics topic. exportParagraphs gives both export
 * topics the same three paragraphs with one phrase changed. HelpStartMenu calls HelpRegister and
 * HelpFleet and embeds their texts, so any edit to either topic also shows up in the start-menu
 * topic; no state is kept between calls.
 */
#include "gui/help/HelpTopics.h"

#include <QStringList>

namespace {

// Paragraphs are separated by an empty line, written with Windows line ends.
QString joinParagraphs(const QStringList &paragraphs)
{
    // The separator goes only between paragraphs, never before the first or after the last: {"A",
    // "B", "C"} becomes "A\r\n\r\nB\r\n\r\nC". One paragraph comes back unchanged, and an empty
    // list gives an empty string. The help memo reads each "\r\n" as one line end, so every
    // paragraph is followed by one empty line. A text already joined here and joined again as a
    // single element keeps the same spacing around it.
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

// The four paragraphs about the monthly statistics chart: they close the
// register topic and make up the statistics topic on their own.
QStringList statisticsParagraphs()
{
    // A new list is built on every call, so HelpRegister can append it to its own list and
    // HelpStatistics can join it alone without either seeing the other's changes. These four
    // paragraphs reach three topics: statistics, register and, through the register text, the
    // start menu. Editing one here edits all three.
    return {
        QStringLiteral("Le statistiche mostrano, con un grafico a torta oppure a barre "
                       "tridimensionali, gli ingressi e le uscite dei veicoli registrati "
                       "nell'anno scelto, suddivisi mese per mese."),
        QStringLiteral("Per visualizzarle si sceglie l'anno desiderato e si preme il pulsante "
                       "\"Apri\": il programma conta i transiti registrati nell'archivio di "
                       "quell'anno e disegna il grafico."),
        QStringLiteral("Il grafico a barre è composto da dodici barre, una per ogni mese, "
                       "la cui altezza corrisponde al numero dei transiti del mese; in "
                       "qualsiasi momento si può passare dal grafico a barre a quello a "
                       "torta e viceversa."),
        QStringLiteral("Il grafico può essere stampato insieme ai valori di ciascun mese, "
                       "così da avere su carta il riepilogo dell'intero anno."),
    };
}

// Export topics share their shape; only the archive being written changes.
QStringList exportParagraphs(const QString &whatIsExported)
{
    // Only the first paragraph has a placeholder: arg fills its %1 with whatIsExported, and the
    // other two paragraphs are the same for every caller. The phrase lands mid-sentence as it
    // stands, so callers pass it in lower case with its article, as both export topics do.
    return {
        QStringLiteral("Il pulsante di esportazione trascrive %1 in un foglio di calcolo "
                       "che può essere aperto da qualsiasi programma in grado di gestire "
                       "i file XLS.")
            .arg(whatIsExported),
        QStringLiteral("Dopo l'apertura della finestra con la griglia dei dati, un clic "
                       "sull'icona di Excel chiede dove salvare il file, proponendo la cartella "
                       "del programma; rispondendo sì alla domanda che segue, il file viene "
                       "aperto."),
        QStringLiteral("Il file può essere salvato con il nome che si preferisce e in due formati: "
                       "\"Foglio di calcolo Excel 97 (*.xls)\", proposto, che ogni programma di "
                       "fogli di calcolo apre, oppure \"Cartella di lavoro Excel (*.xlsx)\", che "
                       "le versioni recenti di Excel aprono senza avvisi di sicurezza."),
    };
}

} // namespace

// The register topic has thirteen paragraphs of its own. They cover the yearly archives, the card
// fields, saving, taking a fleet vehicle, registering an exit, searching, the arrows, the plate
// lookup, flagged plates, the vehicles still inside, unsaved changes, the history and the
// anonymising of old years. The four statistics paragraphs follow, making seventeen in all.
HelpTopic HelpRegister()
{
    // Not const, unlike the other topics' lists, because the statistics paragraphs are appended to
    // it before the join.
    QStringList paragraphs = {
        QStringLiteral("L'archivio degli ingressi e delle uscite dei veicoli è organizzato "
                       "per anno solare: ogni anno ha il proprio archivio. All'apertura "
                       "dell'applicazione si sceglie l'anno su cui lavorare; il programma "
                       "propone l'anno in corso, ma se ne può selezionare un altro per "
                       "consultare gli archivi degli anni precedenti."),
        QStringLiteral("Per ogni transito si compila una scheda che riporta: data, ora e "
                       "operatore dell'ingresso; marca e modello del veicolo, targa, "
                       "conducente, altre persone a bordo, merce trasportata, foglio di "
                       "marcia, tessere consegnate, luogo di destinazione, telefono e note; infine "
                       "data, ora e operatore dell'uscita."),
        QStringLiteral("Per aggiungere una nuova scheda si compilano i campi: la data e l'ora "
                       "d'ingresso, la marca, il modello e la targa sono obbligatori, "
                       "mentre gli altri dati si inseriscono secondo necessità. Al termine "
                       "si preme il pulsante \"Salva\"."),
        QStringLiteral("Se il veicolo appartiene al parco automezzi dell'azienda non è "
                       "necessario riscriverne i dati: basta premere il pulsante con la "
                       "freccia rossa accanto al campo della targa e scegliere il veicolo "
                       "dall'archivio del parco automezzi, e i suoi dati vengono riportati "
                       "automaticamente nella scheda."),
        QStringLiteral("Quando un visitatore lascia l'azienda, la sua scheda si richiama con "
                       "il pulsante \"Veicoli non ancora usciti\": nell'elenco che compare "
                       "basta un doppio clic sulla riga del veicolo. Si compilano quindi la "
                       "data, l'ora e l'operatore dell'uscita e si preme \"Salva\": viene "
                       "aggiornata la stessa scheda, senza crearne una nuova."),
        QStringLiteral("Il pulsante \"Trova\" cerca le schede su più campi contemporaneamente. "
                       "Per esempio, per elencare tutte le schede di un giorno basta "
                       "scriverne la data nel campo della data d'ingresso e premere "
                       "\"Trova\"."),
        QStringLiteral("Le frecce di scorrimento permettono di passare alla prima scheda, alla "
                       "precedente, alla successiva e all'ultima. Ogni scheda può essere "
                       "stampata in due copie su un unico foglio A4, una per il conducente e "
                       "una per l'azienda, e l'archivio può essere esportato in un foglio di "
                       "calcolo. Sono inoltre disponibili tre elenchi giornalieri: \"Veicoli "
                       "entrati oggi\", \"Veicoli usciti oggi\" e \"Veicoli non ancora "
                       "usciti\"."),
        QStringLiteral("Quando si scrive la targa di una nuova scheda e si passa al campo "
                       "successivo, il programma cerca la targa negli archivi, comunque sia "
                       "scritta (maiuscole o minuscole, spazi, trattini e punti non contano). "
                       "Se il veicolo risulta ancora all'interno, il programma propone di "
                       "richiamarne la scheda per registrarne l'uscita, con la data e l'ora "
                       "attuali già inserite. Altrimenti i dati dell'ultima scheda con la "
                       "stessa targa (di quest'anno o, se manca, dell'anno precedente) o del "
                       "veicolo del parco automezzi riempiono i campi veicolo, conducente, "
                       "telefono e luogo ancora vuoti: quanto già scritto non viene mai "
                       "sostituito."),
        QStringLiteral("Il pulsante \"Targhe segnalate\" apre l'elenco delle targhe a cui la "
                       "portineria deve prestare attenzione, ciascuna con il motivo e la data "
                       "d'inserimento; l'elenco è condiviso da tutte le postazioni. Quando si "
                       "scrive una targa segnalata il programma lo avvisa e mostra il motivo "
                       "(le lettere O e I valgono come le cifre 0 e 1); la scheda si può "
                       "comunque salvare."),
        QStringLiteral("Nell'elenco \"Veicoli non ancora usciti\" ogni riga indica da quanto "
                       "tempo il veicolo è all'interno; i veicoli rimasti oltre la permanenza "
                       "massima stabilita nelle impostazioni sono segnati \"OLTRE IL LIMITE\" "
                       "e scritti in rosso, e sopra l'elenco si legge quanti veicoli sono "
                       "all'interno e quanti oltre il limite."),
        QStringLiteral("Se la scheda sullo schermo contiene modifiche non salvate, prima di "
                       "sostituirla (Nuovo, le frecce, un elenco o una ricerca, l'uscita dalla "
                       "finestra) il programma chiede se salvarle: Sì le salva, No le scarta, "
                       "Annulla lascia la scheda com'era."),
        QStringLiteral("Il pulsante \"Storico\" mostra lo storico delle modifiche della scheda "
                       "corrente, dalla più recente: per ogni salvataggio la data e l'ora, la "
                       "postazione, l'utente e i campi cambiati, con il valore precedente e quello "
                       "nuovo. Ogni voce è legata alla precedente da un'impronta, così che una voce "
                       "modificata, tolta o spostata venga riconosciuta: la finestra lo segnala in "
                       "rosso, indicando la prima voce alterata."),
        QStringLiteral("Il pulsante \"Dati personali\" del menu del registro elenca gli archivi "
                       "degli anni con il numero delle schede. Un anno concluso, trascorso il "
                       "periodo di conservazione stabilito nelle impostazioni, può essere "
                       "anonimizzato: da tutte le sue schede e dal suo storico vengono cancellati "
                       "targa, conducente, altre persone a bordo, telefono, tessere e note, mentre "
                       "date, orari, operatori, veicolo, merce e destinazione restano e le "
                       "statistiche dell'anno non cambiano. L'operazione non si può annullare."),
    };
    // Appending before the join puts the whole list through one join, so the last register
    // paragraph and the first statistics paragraph get the same empty line as every other pair.
    // Joining the two lists separately and concatenating the results would run those two
    // paragraphs together with no separator.
    paragraphs += statisticsParagraphs();
    // Braced initialisation fills HelpTopic in declaration order, title first and text second.
    // HelpStartMenu drops this title when it reuses the text.
    return {QStringLiteral("Applicazione Ingressi e Uscite Veicoli."), joinParagraphs(paragraphs)};
}

// The fleet topic has eleven paragraphs: the vehicle card, its attached files, adding and
// duplicating a card, searching with partial keys, availability, preview, print and PDF,
// deadlines, unsaved changes and the history. Its text is also embedded whole in the start-menu
// topic, right after the register text.
HelpTopic HelpFleet()
{
    // Const, because nothing is appended here; the list goes to joinParagraphs exactly as written.
    const QStringList paragraphs = {
        QStringLiteral("L'archivio del parco automezzi raccoglie una scheda per ogni veicolo "
                       "dell'azienda, con il tipo di veicolo, la marca, il modello, la targa "
                       "e gli altri dati tecnici e amministrativi che lo riguardano."),
        QStringLiteral("Nella scheda si annotano anche gli eventuali incidenti, i dati "
                       "dell'assicurazione e lo stato del veicolo, oltre al proprietario o al "
                       "conducente, con il suo codice fiscale (o la partita IVA) e il numero "
                       "di telefono. Il programma controlla che il codice fiscale e la "
                       "partita IVA siano scritti correttamente."),
        QStringLiteral("A ogni scheda si possono allegare dei file, per esempio le scansioni "
                       "del libretto di circolazione, della polizza assicurativa o di altri "
                       "documenti del veicolo, da consultare in seguito direttamente dalla "
                       "scheda."),
        QStringLiteral("Per aggiungere un veicolo si compila una nuova scheda, nella quale i "
                       "campi \"Tipo veicolo\", \"Marca\", \"Modello\" e \"Targa\" sono "
                       "obbligatori, e la si salva. Una scheda già registrata può essere "
                       "aggiornata in qualsiasi momento: la si richiama con la ricerca oppure "
                       "con le frecce di scorrimento, se ne modificano i dati e la si salva "
                       "di nuovo."),
        QStringLiteral("Il pulsante \"Duplica\" crea una nuova scheda con i dati di quella "
                       "visualizzata: è comodo quando si devono inserire più veicoli simili, "
                       "perché poi basta correggere la targa e i pochi dati che cambiano."),
        QStringLiteral("Il pulsante \"Trova\" cerca le schede su più campi contemporaneamente e "
                       "accetta chiavi parziali: scrivendo, per esempio, le prime lettere "
                       "della marca e una parte della targa si ottengono tutti i veicoli che "
                       "soddisfano entrambe le condizioni."),
        QStringLiteral("La casella \"Veicolo disponibile\" indica se il veicolo è libero e può "
                       "essere assegnato; il pulsante \"Disponibili\" elenca in un colpo solo "
                       "tutti i veicoli contrassegnati come disponibili."),
        QStringLiteral("Ogni scheda può essere vista in anteprima, stampata o salvata in "
                       "formato PDF; l'intero archivio del parco automezzi può inoltre essere "
                       "esportato in un foglio di calcolo."),
        QStringLiteral("Il pulsante \"Scadenze\" annota le scadenze del veicolo: assicurazione, "
                       "revisione, bollo, tagliando e un'altra a scelta. Il menu principale "
                       "segnala le scadenze passate e quelle vicine, e l'elenco dei veicoli "
                       "disponibili mette in evidenza i veicoli con l'assicurazione o la "
                       "revisione scaduta."),
        QStringLiteral("Se la scheda sullo schermo contiene modifiche non salvate, prima di "
                       "sostituirla il programma chiede se salvarle: Sì le salva, No le "
                       "scarta, Annulla lascia la scheda com'era."),
        QStringLiteral("Il pulsante \"Storico\" mostra lo storico delle modifiche della scheda del "
                       "veicolo: chi l'ha inserita o modificata, da quale postazione, quando e che cosa "
                       "è cambiato."),
    };
    // One join puts ten separators between the eleven paragraphs.
    return {QStringLiteral("Applicazione Parco Automezzi."), joinParagraphs(paragraphs)};
}

// The start-menu topic is the intro, then the full texts of the register and fleet topics, then
// six closing paragraphs. The closing ones cover export, the first password, network sharing, the
// shared settings, running from a USB stick and ease of use. Each call rebuilds both nested topics
// from scratch.
HelpTopic HelpStartMenu()
{
    // A single paragraph held as a QString rather than a list, so it can go straight in as the
    // first element of the paragraph list built below.
    const QString intro = QStringLiteral("Varcanto è pensato per il personale della portineria di un'azienda: registra "
                                         "gli ingressi e le uscite dei veicoli dei visitatori e dei dipendenti e tiene "
                                         "l'archivio degli automezzi dell'azienda, così da rendere più rapida la "
                                         "compilazione delle schede al varco.");

    // In the second paragraph, %1 is filled from the header constant FirstAccessPassword, read as
    // Latin-1, so the help text follows that constant whenever it is changed there.
    const QStringList closing = {
        QStringLiteral("Tutti gli archivi possono essere esportati in un file di foglio di "
                       "calcolo, leggibile da qualsiasi programma in grado di gestire i file "
                       "XLS, oppure in una cartella di lavoro di Excel (XLSX)."),
        QStringLiteral("L'accesso al programma è protetto da una password, che l'utente può "
                       "cambiare a suo piacimento; per il primo accesso la password è %1.")
            .arg(QString::fromLatin1(FirstAccessPassword)),
        QStringLiteral("Gli archivi possono essere condivisi su una rete locale, così che più "
                       "postazioni lavorino sugli stessi dati."),
        QStringLiteral("L'icona \"Impostazioni\" del menu principale apre le impostazioni del "
                       "programma, comuni a tutte le postazioni, come la permanenza massima "
                       "di un veicolo all'interno."),
        QStringLiteral("Il programma funziona anche da una chiavetta USB: basta copiarvi la "
                       "sua cartella. L'icona \"Copia di sicurezza\" del menu principale crea "
                       "una copia controllata di tutti i dati, anche mentre le altre postazioni "
                       "lavorano, e la ripristina quando serve."),
        QStringLiteral("Varcanto è semplice da usare: bastano pochi minuti per imparare a "
                       "compilare le schede e a consultare gli archivi."),
    };

    // Only the text members are taken; both titles are dropped. Each nested text already carries
    // its own separators, and the join below puts the same separator around it. The reader sees
    // one run of paragraphs: 1 intro, 17 register, 11 fleet and 6 closing, 35 in all.
    QStringList paragraphs{intro, HelpRegister().text, HelpFleet().text};
    // Appended after the nested topics, so the closing paragraphs come last in the order written.
    paragraphs += closing;
    return {QStringLiteral("Uno sguardo a Varcanto."), joinParagraphs(paragraphs)};
}

// The register export topic: its own title plus the three shared export paragraphs, with the first
// one naming the register archive. It differs from HelpFleetExport only in the title and in that
// phrase.
HelpTopic HelpRegisterExport()
{
    return {QStringLiteral("Esportazione archivio ingressi e uscite veicoli in Microsoft Excel."),
            joinParagraphs(exportParagraphs(QStringLiteral("l'archivio degli ingressi e delle uscite dei veicoli")))};
}

// Same shape as HelpRegisterExport. Only the title and the phrase that fills %1 change, here
// naming every card of the fleet.
HelpTopic HelpFleetExport()
{
    return {QStringLiteral("Esportazione archivio parco automezzi in Microsoft Excel."),
            joinParagraphs(exportParagraphs(QStringLiteral("tutte le schede del parco automezzi")))};
}

// The deadlines topic has seven paragraphs. They cover where deadlines are kept (a new vehicle
// must be saved first), the date format and the refusal of impossible dates, and how the next
// inspection is proposed from the registration date. They also cover a proposal being only a
// suggestion until accepted, the question when another workstation changed the deadlines, the
// main-menu reminders and the red lines among available vehicles.
HelpTopic HelpDeadlines()
{
    // The 30-day notice and the settings label quoted in the sixth paragraph are literal text, not
    // read from the settings. If the default or the label changes, this text must be edited by
    // hand to match.
    const QStringList paragraphs = {
        QStringLiteral("Il pulsante \"Scadenze\" della scheda del parco automezzi apre le scadenze "
                       "del veicolo visualizzato: assicurazione, revisione, bollo, tagliando e "
                       "un'altra scadenza a scelta, con la sua descrizione, oltre alle note. Le "
                       "scadenze appartengono a una scheda già inserita in archivio: per un "
                       "veicolo nuovo si salva prima la scheda."),
        QStringLiteral("Le date si scrivono nel formato gg/mm/aaaa oppure si scelgono nel "
                       "calendario con il pulsante accanto al campo; un campo vuoto significa "
                       "che quella scadenza non c'è. Una data che non esiste viene segnalata e "
                       "le scadenze non vengono salvate finché non è corretta."),
        QStringLiteral("Quando la revisione è vuota e la scheda riporta la data "
                       "d'immatricolazione (gg/mm/aaaa oppure mm/aaaa), il programma propone la "
                       "prossima revisione secondo la regola generale: la prima quattro anni "
                       "dopo l'immatricolazione e poi ogni due anni; ogni anno, la prima un anno "
                       "dopo l'immatricolazione, per gli autobus, per autocarri, rimorchi e "
                       "trattori con peso massimo oltre 3,5 tonnellate e per i veicoli la cui "
                       "destinazione d'uso indica taxi, noleggio con conducente o ambulanza. La "
                       "revisione scade l'ultimo giorno del mese e viene proposta la prima non "
                       "ancora passata."),
        QStringLiteral("La data proposta è soltanto un suggerimento: va controllata sul libretto "
                       "di circolazione, perché il programma non conosce le revisioni già fatte "
                       "né i casi particolari. Resta segnalata come proposta finché non si preme "
                       "\"Accetta\" o non la si corregge; una proposta non accettata non viene "
                       "salvata."),
        QStringLiteral("Se un'altra postazione ha modificato le scadenze dello stesso veicolo dopo "
                       "che sono state aperte, al salvataggio il programma chiede se sovrascrivere "
                       "le sue modifiche, come per le schede."),
        QStringLiteral("Quando ci sono scadenze passate o che cadono entro il periodo di preavviso "
                       "(30 giorni se non è stato cambiato nelle impostazioni, alla voce "
                       "\"Preavviso scadenze automezzi (giorni):\"), il menu principale lo "
                       "segnala sotto le immagini. Un clic sulla segnalazione apre l'elenco "
                       "\"Scadenze automezzi\": una riga per scadenza in ordine di data, in rosso "
                       "quelle già passate. Un doppio clic su una riga apre la scheda del "
                       "veicolo; l'elenco si può stampare ed esportare in un foglio di calcolo."),
        QStringLiteral("Nell'elenco dei veicoli disponibili, un veicolo con l'assicurazione o la "
                       "revisione scaduta resta in elenco, scritto in rosso e con l'indicazione "
                       "\"ASSICURAZIONE SCADUTA\" o \"REVISIONE SCADUTA\": non può circolare."),
    };
    // Seven paragraphs joined give six separators; the title is the one the header lists for this
    // topic.
    return {QStringLiteral("Scadenze degli automezzi."), joinParagraphs(paragraphs)};
}

// The statistics topic is only the four shared paragraphs, the same text that closes the register
// topic, under its own title.
HelpTopic HelpStatistics()
{
    return {QStringLiteral("Grafici statistici dei transiti dei veicoli."), joinParagraphs(statisticsParagraphs())};
}

// The backup topic has five paragraphs: what a copy holds and leaves out, how a copy is named,
// made and checked, the checksum manifest and checking it with sha256sum, how a restore checks a
// copy and moves the current files aside, and the main-menu reminder.
HelpTopic HelpBackup()
{
    // The folder name patterns, the manifest file name and the seven-day reminder are literal text
    // in this list, not taken from any constant. A change to any of them elsewhere therefore needs
    // the same change here.
    const QStringList paragraphs = {
        QStringLiteral("L'icona \"Copia di sicurezza\" del menu principale apre la finestra delle "
                       "copie di sicurezza. Una copia raccoglie in una nuova cartella tutti i dati "
                       "del programma: gli archivi del registro di ogni anno, l'archivio del parco "
                       "automezzi con le scadenze, le targhe segnalate, la password, le impostazioni, "
                       "gli storici delle modifiche e i documenti allegati. Il programma, i fogli di "
                       "calcolo esportati e la guida non vengono copiati."),
        QStringLiteral("\"Crea copia\" chiede in quale cartella crearla, per esempio una chiavetta "
                       "USB o una cartella di rete, e vi crea la cartella "
                       "Varcanto_copia_aaaa-mm-gg_hhmm con la data e l'ora della copia. Ogni archivio "
                       "viene copiato mentre nessuna postazione lo sta scrivendo, così la copia è "
                       "coerente anche se le altre postazioni continuano a lavorare: un salvataggio "
                       "che arriva in quel momento attende qualche istante. Al termine il programma "
                       "rilegge la copia e la controlla, poi indica quanti file contiene e quanto "
                       "occupa; se qualcosa non va lo segnala, e non lascia alcuna copia incompleta."),
        QStringLiteral("Nella cartella della copia il file MANIFEST.sha256 riporta il codice di "
                       "controllo (SHA-256) di ogni file. La copia si può controllare anche senza il "
                       "programma: su Linux, dalla cartella della copia, con il comando "
                       "sha256sum -c MANIFEST.sha256."),
        QStringLiteral("\"Ripristina copia\" chiede la cartella della copia (quella il cui nome "
                       "inizia con Varcanto_copia_) e la controlla per intero: una copia danneggiata "
                       "viene rifiutata, indicando il primo file che non corrisponde. Poi il programma "
                       "elenca i file che verranno sostituiti e chiede conferma. I file attuali non "
                       "vengono cancellati: sono spostati nella cartella "
                       "Varcanto_prima_del_ripristino_aaaa-mm-gg_hhmm della cartella del programma, e "
                       "al loro posto vengono messi quelli della copia. Prima di ripristinare conviene "
                       "chiudere il programma nelle altre postazioni."),
        QStringLiteral("Il menu principale ricorda le copie: se non ne è mai stata fatta una scrive "
                       "\"Nessuna copia di sicurezza.\", e se l'ultima ha più di sette giorni ne "
                       "indica la data e quanti giorni sono passati. Un clic sull'avviso apre la "
                       "finestra delle copie di sicurezza."),
    };
    // Five paragraphs, four separators.
    return {QStringLiteral("Copia di sicurezza e ripristino."), joinParagraphs(paragraphs)};
}
