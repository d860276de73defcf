// The current layout of every table of the case database. One definition per
// table serves the creation of a new archive, the creation of a missing
// table in an older one, and the tests that compare a file with the layout.

#include "startup/schema/Schema.h"

#include "startup/costanti/Costanti.h"
#include "startup/costanti/CatalogoTassi.h"
#include "startup/costanti/SerieIndici.h"

#include <functional>
#include <initializer_list>

using dao::FieldDef;
using dao::IndexDef;
using dao::JetType;
using dao::TableDef;
using dao::Variant;

namespace
{

// Text lengths of the columns whose size the program chooses: each holds the
// longest text the program writes there.
constexpr int kChiave = 15;
constexpr int kNome = 50;            // Creditore, Debitore (the header accepts 30)
constexpr int kCausalePratica = 100; // Causale of Dati (the header accepts 45)
constexpr int kDescrizione = 255;    // descriptions of rows and categories

// A field under construction.
class Campo
{
  public:
    Campo(const QString &nome, JetType tipo, int dimensione = 0)
    {
        m_f.name = nome;
        m_f.type = tipo;
        m_f.size = tipo == JetType::Text ? dimensione : 0;
    }
    Campo &formato(const char *f)
    {
        m_f.properties.insert(QStringLiteral("Format"), Variant(QString::fromUtf8(f)));
        return *this;
    }
    Campo &decimali(int n)
    {
        m_f.properties.insert(QStringLiteral("DecimalPlaces"), Variant::byte(n));
        return *this;
    }
    Campo &casella() // shown as a check box
    {
        m_f.properties.insert(QStringLiteral("DisplayControl"), Variant::integer(106));
        return *this;
    }
    Campo &predefinito(const Variant &v)
    {
        m_f.defaultValue = v;
        return *this;
    }
    // A Yes/No field as the upgrade adds it: "Vero/Falso" in a check box.
    Campo &veroFalso() { return formato("Vero/Falso").casella(); }
    const FieldDef &def() const { return m_f; }

  private:
    FieldDef m_f;
};

Campo testo(const QString &nome, int n)
{
    return Campo(nome, JetType::Text, n);
}
Campo memo(const QString &nome)
{
    return Campo(nome, JetType::Memo);
}
Campo siNo(const QString &nome)
{
    return Campo(nome, JetType::Boolean);
}
Campo byte_(const QString &nome)
{
    return Campo(nome, JetType::Byte);
}
Campo intero(const QString &nome)
{
    return Campo(nome, JetType::Integer);
}
Campo lungo(const QString &nome)
{
    return Campo(nome, JetType::Long);
}
Campo valuta(const QString &nome)
{
    return Campo(nome, JetType::Currency);
}
Campo singolo(const QString &nome)
{
    return Campo(nome, JetType::Single);
}
Campo doppio(const QString &nome)
{
    return Campo(nome, JetType::Double);
}
Campo data(const QString &nome)
{
    return Campo(nome, JetType::Date);
}

TableDef tabella(const QString &nome, std::initializer_list<Campo> campi, const QStringList &chiave = {})
{
    TableDef t;
    t.name = nome;
    int pos = 0;
    for (const Campo &c : campi) {
        FieldDef f = c.def();
        f.ordinalPosition = pos++;
        t.fields.append(f);
    }
    if (!chiave.isEmpty()) {
        IndexDef i;
        i.name = QStringLiteral("PrimaryKey");
        i.fields = chiave;
        i.primary = true;
        i.unique = true;
        t.indexes.append(i);
    }
    return t;
}

// The creditor-rate columns of a case; `s` is "" or the debtor suffix "_Deb".
QList<Campo> colonneTasso(const char *s)
{
    auto n = [s](const char *base) { return QString::fromUtf8(base) + QString::fromUtf8(s); };
    return {
        intero(n("TipoTasso")),
        byte_(n("TassoFisso")).decimali(0).predefinito(Variant::byte(0)),
        siNo(n("InteresseLegale")),
        valuta(n("TassoConvenzionale")),
        intero(n("TassoDaUtilizzare")),
        testo(n("TassoDaUtilizzare_19_1_9"), 50),
        intero(n("TipoVariazioneTasso")),
        valuta(n("VariazioneTasso")),
        valuta(n("TassoMinimo")),
        testo(n("Euribor_Colonna"), 20).predefinito(Variant(QStringLiteral("6 mesi"))),
        testo(n("Euribor_Frequenza"), 50).predefinito(Variant(QStringLiteral("1° giorno di ogni mese"))),
        testo(n("Euribor_Giorni"), 10).predefinito(Variant(QStringLiteral("360"))),
    };
}

TableDef dati(const QString &nome)
{
    // Order: header and amounts, revaluation, creditor rate, computation
    // choices, debtor rate, then the fields that later releases added.
    // TassoFisso lands on position 26 and TassoFisso_Deb on 45, where the
    // upgrade of older files puts them.
    TableDef t =
        tabella(nome,
                {
                    intero("Anno"),
                    lungo("Numero"),
                    intero("ProgressivoPratica"),
                    testo("Chiave", kChiave),
                    testo("Creditore", kNome),
                    testo("Debitore", kNome),
                    testo("Causale", kCausalePratica),
                    siNo("Euro"),
                    data("UltimaModifica"),
                    doppio("Capitale").formato("Standard").decimali(0).predefinito(Variant(0.0)),
                    doppio("CapitaleE").formato("Standard").decimali(2).predefinito(Variant(0.0)),
                    doppio("Precetto").formato("Standard").decimali(0).predefinito(Variant(0.0)),
                    doppio("PrecettoE").formato("Standard").decimali(2).predefinito(Variant(0.0)),
                    data("DataInizio"),
                    data("DataFine"),
                    intero("TipoCredito"),
                    siNo("MaggiorDanno"),
                    siNo("RivalutazioneSuCapitale"),
                    siNo("RivalutazioneSoloSuCapitale"),
                    intero("IndiciDaUtilizzare"),
                    siNo("RivalutazioneEInteressi"),
                    siNo("CalcoloSuCapitaleRivalutato"),
                    siNo("RivalutazioneViaVia"),
                    intero("Metodo"),
                    intero("PeriodoRivalutazione"),
                },
                {QStringLiteral("Anno"), QStringLiteral("Numero"), QStringLiteral("ProgressivoPratica")});

    auto aggiungi = [&t](const QList<Campo> &campi) {
        for (const Campo &c : campi) {
            FieldDef f = c.def();
            f.ordinalPosition = int(t.fields.size());
            t.fields.append(f);
        }
    };
    aggiungi(colonneTasso(""));
    aggiungi({
        intero("TassoDebitore"),
        intero("GiorniInAnno"),
        siNo("MesiDi30GG"),
        intero("Anatocismo"),
        intero("VerificaUsura"),
        intero("SuperamentoSoglia"),
        testo("CategoriaOperazione", kDescrizione),
    });
    aggiungi(colonneTasso("_Deb"));
    aggiungi({
        // 32-bit: a case may hold more movements than a 16-bit count reaches
        // (archives of earlier releases kept it 16-bit; their upgrade widens it).
        lungo("Movimenti"),
        memo("Annotazioni"),
        siNo("PrimoGiornoProduttivo").veroFalso(),
        siNo("DecorrenzaGiornoSuccessivoCambio").veroFalso(),
        siNo("CalcoloTassoUsura").veroFalso(),
        valuta("TassoUsura").formato("Standard").decimali(4).predefinito(Variant::currency(0)),
        siNo("Rendistato").veroFalso(),
        siNo("Rendimento_BOT").veroFalso(),
        data("FineCapitalizzazione"),
        // Social-security family, contributions due from 2001: evasion
        // rather than omission.
        siNo("SanzioniEvasione").veroFalso(),
    });
    return t;
}

// Scal, ScalTot and Temp: sixteen columns whose order is binding, because
// rows are inserted by position. Numbers default to 0 and Yes/No to False,
// because rows are often inserted naming only some columns. OrigineTassi,
// where a movement's rates came from (OrigineTasso of the creditor side, and
// of the debtor side times 4), has no default: empty is "not recorded".
TableDef movimenti(const QString &nome)
{
    const Variant zero(0.0);
    const Variant falso(false);
    return tabella(nome, {
                             singolo("Tasso").predefinito(Variant::single(0)),
                             valuta("TassoSoglia").predefinito(Variant::currency(0)),
                             singolo("Tasso_Deb").predefinito(Variant::single(0)),
                             data("Data"),
                             doppio("Anticipo").predefinito(zero),
                             doppio("AnticipoE").predefinito(zero),
                             testo("Chiave", kChiave),
                             testo("Causale", kDescrizione),
                             siNo("TassoAuto").predefinito(falso),
                             testo("ValutaOriginaria", 1),
                             siNo("ImputazioneACapitale").predefinito(falso),
                             siNo("TassoDebitore").predefinito(falso),
                             siNo("Accessorio").predefinito(falso),
                             siNo("TassoMinimo").veroFalso().predefinito(falso),
                             siNo("TassoMinimo_Deb").veroFalso().predefinito(falso),
                             byte_("OrigineTassi").decimali(0),
                         });
}

TableDef scaglioni()
{
    const Variant zero = Variant::currency(0);
    return tabella(QStringLiteral("Scaglioni"),
                   {
                       lungo("IDScaglione").decimali(0).predefinito(Variant(0)),
                       testo("Chiave", kChiave),
                       data("DataInizio").formato("dd-mm-yyyy"),
                       data("DataFine").formato("dd-mm-yyyy"),
                       valuta("ImportoMinimo").formato("Standard").decimali(2).predefinito(zero),
                       valuta("ImportoMassimo").formato("Standard").decimali(2).predefinito(zero),
                       valuta("ImportoMinimoE").formato("Standard").decimali(2).predefinito(zero),
                       valuta("ImportoMassimoE").formato("Standard").decimali(2).predefinito(zero),
                       valuta("Tasso").formato("Percent").decimali(2).predefinito(zero),
                       testo("Valuta", 1),
                       siNo("TassoDebitore").formato("True/False").casella().predefinito(Variant(false)),
                   },
                   {QStringLiteral("IDScaglione")});
}

// Rendistato, Rendimento_BOT and Tassi_Originali_BOT. The column order is
// binding in the first two: their supplied rows go in by position.
TableDef rendimenti(const QString &nome)
{
    return tabella(nome,
                   {
                       data("Data").formato("dd-mm-yyyy"),
                       valuta("Lordo").formato("Standard").decimali(3),
                       valuta("Imposta").formato("Percent").decimali(2),
                       valuta("Netto").formato("Standard").decimali(6),
                       testo("Chiave", kChiave).predefinito(Variant(QStringLiteral("VESTRO"))),
                   },
                   {QStringLiteral("Data")});
}

TableDef tassi(const QString &nome)
{
    return tabella(nome, {
                             data("Data"),
                             singolo("Tasso"),
                             doppio("Anticipo").predefinito(Variant(0.0)),
                             doppio("AnticipoE").predefinito(Variant(0.0)),
                             testo("Chiave", kChiave),
                             testo("Causale", kDescrizione),
                             siNo("TassoAuto"),
                         });
}

TableDef euribor(const QString &nome)
{
    TableDef t = tabella(nome, {data("Data")}, {QStringLiteral("Data")});
    for (const char *c : {"1settimana", "2settimane", "3settimane", "1mese", "2mesi", "3mesi", "4mesi",
                          "5mesi", "6mesi", "7mesi", "8mesi", "9mesi", "10mesi", "11mesi", "12mesi"}) {
        FieldDef f = singolo(c).formato("##0.000").def();
        f.ordinalPosition = int(t.fields.size());
        t.fields.append(f);
    }
    FieldDef r = siNo("TassoRicavato").predefinito(Variant(false)).def();
    r.ordinalPosition = int(t.fields.size());
    t.fields.append(r);
    return t;
}

TableDef indici(const QString &nome)
{
    TableDef t = tabella(nome, {intero("Anno")}, {QStringLiteral("Anno")});
    for (const QString &m : ColonneMesiIndice()) {
        FieldDef f = singolo(m).formato("##0.00").def();
        f.ordinalPosition = int(t.fields.size());
        t.fields.append(f);
    }
    return t;
}

} // namespace

QStringList TabelleLavoro()
{
    return {QStringLiteral("Scal"), QStringLiteral("Temp")};
}

QStringList TabelleRiferimento()
{
    QStringList n = TabelleTassiDiForma(FormaTabellaTasso::Tassi);
    n << TabelleRendimenti() << TabelleTassiDiForma(FormaTabellaTasso::Euribor);
    n << TabelleIndiciArchivio();
    n << QStringLiteral("CoefficientiDiCorrezione") << QStringLiteral("CategorieOperazioni")
      << QStringLiteral("Tas_Usura");
    return n;
}

QStringList TabelleArchivio()
{
    QStringList n = {QStringLiteral("Dati"),
                     QStringLiteral("PraticheEsaurite"),
                     QStringLiteral("ScalTot"),
                     QStringLiteral("Scal"),
                     QStringLiteral("Temp"),
                     QStringLiteral("Scaglioni"),
                     QStringLiteral("RaccoltaInformazioni"),
                     QStringLiteral("Preferenze"),
                     QStringLiteral("Salvataggi")};
    n << TabelleRiferimento();
    return n;
}

TableDef DefinizioneTabella(const QString &nome)
{
    const auto is = [&nome](const QString &n) { return nome.compare(n, Qt::CaseInsensitive) == 0; };

    if (is("Dati") || is("PraticheEsaurite")) {
        TableDef t = dati(is("Dati") ? QStringLiteral("Dati") : QStringLiteral("PraticheEsaurite"));
        IndexDef chiave;
        chiave.name = QString::fromUtf8(kIndiceChiave);
        chiave.fields = {QStringLiteral("Chiave")};
        if (is("PraticheEsaurite")) {
            // The closed cases are looked up by key too (a deletion, a key
            // given to a new case): searched, not read whole. An archive of
            // an earlier release may hold two closed cases under one key.
            t.indexes.clear();
        } else {
            // A save, a deletion and a restore find a case's rows by its key:
            // two cases under one key would take each other's rows.
            chiave.unique = true;
        }
        t.indexes.append(chiave);
        return t;
    }
    // The rows of a case are found by its key: the index on the key lets
    // the engine search them rather than read every case's.
    const auto perChiave = [](TableDef t) {
        IndexDef chiave;
        chiave.name = QString::fromUtf8(kIndiceChiave);
        chiave.fields = {QStringLiteral("Chiave")};
        t.indexes.append(chiave);
        return t;
    };
    if (is("ScalTot"))
        return perChiave(movimenti(QStringLiteral("ScalTot")));
    for (const QString &m : {QStringLiteral("Scal"), QStringLiteral("Temp")})
        if (is(m))
            return movimenti(m);
    // Scaglioni's index also keeps whose each band is apart from the band's
    // own page.
    if (is("Scaglioni"))
        return perChiave(scaglioni());
    if (is("RaccoltaInformazioni"))
        return perChiave(tabella(QStringLiteral("RaccoltaInformazioni"), {
                                                                             testo("Chiave", kChiave),
                                                                             intero("Pannello"),
                                                                             testo("Valore", kDescrizione),
                                                                         }));
    if (is("Preferenze"))
        return tabella(
            QStringLiteral("Preferenze"),
            {
                testo("SimboloEuro", 10),
                siNo("AllineaPulsantiInAlto"),
                siNo("MostraNovità"),
                siNo("MostraCopyRight"),
                siNo("MemorizzaFinestre"),
                siNo("UtilizzaWord"),
                testo("Risoluzione", 20),
                siNo("MostraPulsantiAiuto"),
                testo("UnitàBackup", kDescrizione),
                siNo("AvvisoAggiornamentoOnLine").formato("True/False").casella(),
                siNo("InfoInsDatiGiuridiciUsura").veroFalso(),
                siNo("InfoInsPagamentiUsura").veroFalso(),
                siNo("InfoCambioArrotondamentoCoefficienti").veroFalso(),
                byte_("ArrotondamentoISTAT").formato("Standard").decimali(0).predefinito(Variant::byte(1)),
            });
    if (is("Salvataggi"))
        return tabella(QStringLiteral("Salvataggi"),
                       {
                           lungo("IDBackup").decimali(0),
                           data("Data").formato("dd/mm/yyyy hh:nn:ss"),
                           testo("Percorso", 255),
                           lungo("Pratiche").decimali(0),
                           byte_("Versione_Major").decimali(0),
                           byte_("Versione_Minor").decimali(0),
                           byte_("Versione_Revision").decimali(0),
                       },
                       {QStringLiteral("IDBackup")});

    for (const QString &t : TabelleTassiDiForma(FormaTabellaTasso::Tassi))
        if (is(t))
            return tassi(t);
    for (const QString &y : TabelleRendimenti())
        if (is(y))
            return rendimenti(y);
    for (const QString &e : TabelleTassiDiForma(FormaTabellaTasso::Euribor))
        if (is(e))
            return euribor(e);
    for (const QString &t : TabelleIndiciArchivio())
        if (is(t))
            return indici(t);

    if (is("CoefficientiDiCorrezione"))
        return tabella(QStringLiteral("CoefficientiDiCorrezione"),
                       {
                           intero("Indice"),
                           data("DataInizioMin"),
                           data("DataInizioMax"),
                           data("DataFineMin"),
                           data("DataFineMax"),
                           doppio("Coefficiente").formato("##0.0000"),
                           doppio("Coefficiente2011").formato("##0.000000"),
                       });
    if (is("CategorieOperazioni"))
        return tabella(QStringLiteral("CategorieOperazioni"),
                       {
                           lungo("IDCategoriaOperazione"),
                           testo("CategoriaOperazione", kDescrizione),
                           data("CategoriaEsisteDal").formato("dd/mm/yyyy"),
                           data("CategoriaEsisteAl").formato("dd/mm/yyyy"),
                           intero("Ordine").decimali(0).predefinito(Variant::integer(0)),
                       },
                       {QStringLiteral("IDCategoriaOperazione")});
    if (is("Tas_Usura"))
        return tabella(
            QStringLiteral("Tas_Usura"),
            {
                lungo("IDTassoUsura"),
                data("PeriodoDal"),
                data("PeriodoAl"),
                lungo("IDCategoriaOperazione"),
                valuta("ImportoMinimo"),
                valuta("ImportoMassimo"),
                singolo("TassoMedio").formato("##0.000"),
                valuta("TassoSoglia").formato("Standard").decimali(4).predefinito(Variant::currency(0)),
                testo("Causale", kDescrizione),
                siNo("TassoAuto"),
                testo("ValutaOriginaria", 1),
            },
            {QStringLiteral("IDTassoUsura")});

    throw dao::DaoError(dao::err::ItemNotFound,
                        QStringLiteral("Elemento non trovato in questo insieme: %1.").arg(nome));
}
