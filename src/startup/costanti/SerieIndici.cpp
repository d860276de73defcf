/*
 * Holds the records of the index series and answers every question about them by looking up the
 * record of a code. Functions taking a CodiceSerie expect a valid code; their int counterparts
 * take stored numbers, check them through CodiceSerieDa and give back a neutral value, or the
 * number itself, when no series has it. Names are put together from the record's name, base and
 * access key. The last group of functions decides when the scala mobile gives way to the cost of
 * living: they all rest on FineScalaMobile and SerieInVigore, so the changeover is decided in one
 * place.
 */
#include "startup/costanti/SerieIndici.h"

#include <stdexcept>

const QList<SerieIndice> &CatalogoIndici()
{
    // The producer-price series: the domestic index on the bases up to 2000
    // ends with December 2008; the base-2005 total index was in force until
    // the base change of 2013 and reaches back to 2002; the current base
    // covers 2000 on. The residential-building cost: the older bases from
    // 1967 to 2012, the 2015 base from January 2010, as ISTAT recomputed it.
    // The access keys of the options keep clear of the calculators' own
    // buttons ("&Calcola", "C&hiudi", "&Nessun calcolo"); the options keep
    // the places they always had, so a choice remembered by number stays.
    using C = CodiceSerie;
    // The order of the records is the order of the menu, and members of one gruppoMenu must stay
    // adjacent. Fields left out take the defaults of SerieIndice: no access key, no base, no short
    // name, still published. The list lives as long as the program, so references and pointers to
    // its records stay valid.
    static const QList<SerieIndice> c = {
        {.codice = C::CostoVita, .tabella = "IndiciCostoVita",
         .nome = "Costo della vita (famiglie operai ed impiegati: FOI)",
         .nomeBreve = "Costo della vita",
         .voceMenu = "itmCostoVita", .gruppoMenu = 0, .tastoMenu = 0, .tastoOpzione = 1,
         .primoAnno = 1947, .conLimite = false,
         .scheda = 0, .opzione = 0, .ordineOpzione = 0},
        {.codice = C::PrezziConsumo, .tabella = "IndiciCollettivitàNazionale",
         .nome = "Prezzi al consumo (intera collettività nazionale: NIC)",
         .nomeBreve = "Prezzi al consumo",
         .voceMenu = "itmPrezziConsumo", .gruppoMenu = 0, .tastoMenu = 0, .tastoOpzione = 3,
         .primoAnno = 1977, .conLimite = true,
         .scheda = 2, .opzione = 2, .ordineOpzione = 2},
        {.codice = C::CostoVitaBolzano, .tabella = "IndiciCostoVitaBolzano",
         .nome = "Costo della vita (famiglie operai ed impiegati: FOI) Provincia di Bolzano",
         .nomeBreve = "Costo della vita Provincia di Bolzano",
         .voceMenu = "itmCostoVitaBolzano", .gruppoMenu = 0,
         .primoAnno = 1957, .conLimite = true,
         .scheda = 1, .opzione = 5, .ordineOpzione = 8},
        {.codice = C::PrezziConsumoBolzano, .tabella = "IndiciPrezziConsumoBolzano",
         .nome = "Prezzi al consumo (intera collettività nazionale: NIC) Provincia di Bolzano",
         .nomeBreve = "Prezzi al consumo Provincia di Bolzano",
         .voceMenu = "itmPrezziConsumoBolzano", .gruppoMenu = 0,
         .primoAnno = 1981, .conLimite = true,
         .scheda = 3, .opzione = 6, .ordineOpzione = 9},
        {.codice = C::PrezziProduzione, .tabella = "IndiciPrezziProduzione",
         .nome = "Prezzi alla produzione di prodotti industriali",
         .base = "vecchie basi - da 1989 a 2008",
         .voceMenu = "itmPrezziProduzione", .gruppoMenu = 1,
         .primoAnno = 1989, .conLimite = true, .ultimoAnno = 2008,
         .scheda = 6, .opzione = 3, .ordineOpzione = 3},
        {.codice = C::PrezziProduzioneInternoEstero, .tabella = "IndiciPrezziProduzioneInternoEstero",
         .nome = "Prezzi alla produzione di prodotti industriali",
         .base = "base=2005 - da 2002 a 2012",
         .voceMenu = "itmPrezziProduzioneInternoEstero", .gruppoMenu = 1,
         .primoAnno = 2002, .conLimite = true, .ultimoAnno = 2012,
         .scheda = 7, .opzione = 8, .ordineOpzione = 4},
        {.codice = C::PrezziProduzioneBase2010, .tabella = "IndiciPrezziProduzioneBase2010",
         .nome = "Prezzi alla produzione di prodotti industriali",
         .base = "nuova base=2015 - da 2000 ad oggi",
         .voceMenu = "itmPrezziProduzioneBase2010", .gruppoMenu = 1,
         .primoAnno = 2000, .conLimite = true,
         .scheda = 8, .opzione = 9, .ordineOpzione = 5},
        {.codice = C::CostoCostruzioni, .tabella = "IndiciCostoCostruzioni",
         .nome = "Costo delle costruzioni residenziali",
         .base = "vecchie basi - da 1967 a 2012",
         .voceMenu = "itmCostoCostruzioni", .gruppoMenu = 1,
         .primoAnno = 1967, .conLimite = true, .ultimoAnno = 2012,
         .scheda = 4, .opzione = 4, .ordineOpzione = 6},
        {.codice = C::CostoCostruzioniBase2015, .tabella = "IndiciCostoCostruzioniBase2015",
         .nome = "Costo delle costruzioni residenziali",
         .base = "nuova base=2015 - da 2010 ad oggi",
         .voceMenu = "itmCostoCostruzioniBase2015", .gruppoMenu = 1,
         .primoAnno = 2010, .conLimite = true,
         .scheda = 5, .opzione = 10, .ordineOpzione = 7},
        // Supplied empty: its years up to 1997 are the user's to enter.
        {.codice = C::ScalaMobile, .tabella = "IndiciScalaMobile",
         .nome = "Scala mobile (indici sindacali, fino al 31-12-1997)",
         .nomeBreve = "Scala mobile",
         .voceMenu = "itmScalaMobile", .gruppoMenu = 2, .tastoMenu = 0, .tastoOpzione = 6,
         .primoAnno = 1957, .conLimite = false, .ultimoAnno = 1997,
         .scheda = 9, .opzione = 1, .ordineOpzione = 1},
    };
    return c;
}

std::optional<CodiceSerie> CodiceSerieDa(int valore)
{
    // Relies on the codes running without gaps from 0 to NumeroSerieIndici - 1: 9 is accepted, 10
    // and -1 are not. A new code must extend that count too.
    if (valore < 0 || valore >= NumeroSerieIndici)
        return std::nullopt;
    return CodiceSerie(valore);
}

const SerieIndice &SerieIndiceDi(CodiceSerie codice)
{
    // Searched by code because a record's position is not its code: code 1 is the last record.
    for (const SerieIndice &s : CatalogoIndici())
        if (s.codice == codice)
            return s;
    // Reached only when a code has no record in the catalogue, for instance one added to the enum
    // alone.
    throw std::logic_error("serie di indici senza scheda nel catalogo");
}

const SerieIndice *SerieIndiceDi(int codice)
{
    const auto c = CodiceSerieDa(codice);
    // The pointer leads into the catalogue itself: callers must not delete it, and must test it
    // for null.
    return c ? &SerieIndiceDi(*c) : nullptr;
}

std::optional<CodiceSerie> CodiceSerieDaTabella(const QString &tabella)
{
    // The names are decoded as UTF-8 before comparing, since one of them holds an accented letter.
    for (const SerieIndice &s : CatalogoIndici())
        if (tabella.compare(QString::fromUtf8(s.tabella), Qt::CaseInsensitive) == 0)
            return s.codice;
    return std::nullopt;
}

QString TabellaSerie(CodiceSerie codice)
{
    return QString::fromUtf8(SerieIndiceDi(codice).tabella);
}

QStringList TabelleIndiciSenzaSerie()
{
    // This name is in no catalogue record, so CodiceSerieDaTabella finds no code for it.
    return {QStringLiteral("IndiciCostoCostruzioniBolzano")};
}

const std::array<QString, 12> &ColonneMesiIndice()
{
    // Position is the month number less one, which FineUltimoMeseCostoVita relies on when it
    // builds a date from it. The texts are the column names of the tables and cannot be translated
    // or reordered.
    static const std::array<QString, 12> m = {
        QStringLiteral("GEN"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("APR"),
        QStringLiteral("MAG"), QStringLiteral("GIU"), QStringLiteral("LUG"), QStringLiteral("AGO"),
        QStringLiteral("SET"), QStringLiteral("OTT"), QStringLiteral("NOV"), QStringLiteral("DIC"),
    };
    return m;
}

QString NomeSerieIndice(CodiceSerie codice)
{
    // The base is part of the full name because several series share the same nome: the three
    // producer-price series differ only by it.
    return QString::fromUtf8(SerieIndiceDi(codice).nome) + TestoBaseSerieIndice(Valore(codice));
}

QString NomeSerieIndice(int codice)
{
    const auto c = CodiceSerieDa(codice);
    return c ? NomeSerieIndice(*c) : QString();
}

QString NomeBreveSerieIndice(CodiceSerie codice)
{
    const SerieIndice &s = SerieIndiceDi(codice);
    // The series without a short name are those that share their nome with another, so falling
    // back to the full name keeps the base that tells them apart.
    return s.nomeBreve ? QString::fromUtf8(s.nomeBreve) : NomeSerieIndice(codice);
}

QString NomeBreveSerieIndice(int codice)
{
    const auto c = CodiceSerieDa(codice);
    return c ? NomeBreveSerieIndice(*c) : QString();
}

QStringList NomiSerieIndici()
{
    QStringList n;
    // Runs over the codes rather than the catalogue, so that the position in the list is the code.
    // Looping over the records would give the menu's order and make a stored code pick the wrong
    // name.
    for (int codice = 0; codice < NumeroSerieIndici; ++codice)
        n << NomeSerieIndice(codice);
    return n;
}

QStringList NomiBreviSerieIndici()
{
    QStringList n;
    for (int codice = 0; codice < NumeroSerieIndici; ++codice)
        n << NomeBreveSerieIndice(codice);
    return n;
}

QString ConAcceleratore(const QString &nome, int tasto)
{
    // A position outside the name, including the default -1, leaves it without an access key.
    if (tasto < 0 || tasto >= nome.size())
        return nome;
    QString n = nome;
    // Position 6 turns "Scala mobile" into "Scala &mobile"; the letter after the sign becomes the
    // key.
    return n.insert(tasto, QLatin1Char('&'));
}

QString VoceMenuSerieIndice(CodiceSerie codice)
{
    // The position counts from the start of the name, and the base is added at its end, so it does
    // not shift the key.
    return ConAcceleratore(NomeSerieIndice(codice), SerieIndiceDi(codice).tastoMenu);
}

QString OpzioneSerieIndice(CodiceSerie codice)
{
    return ConAcceleratore(NomeSerieIndice(codice), SerieIndiceDi(codice).tastoOpzione);
}

QString BaseSerieIndice(int codice)
{
    const SerieIndice *s = SerieIndiceDi(codice);
    return s && s->base ? QString::fromUtf8(s->base) : QString();
}

QString TestoBaseSerieIndice(int codice)
{
    const QString base = BaseSerieIndice(codice);
    // The leading space belongs to the result, so callers join it directly to the name and get no
    // stray space when there is no base.
    return base.isEmpty() ? QString() : QStringLiteral(" (") + base + QLatin1Char(')');
}

QDate InizioSerieIndice(int codice)
{
    const SerieIndice *s = SerieIndiceDi(codice);
    // An invalid date means no limit, not an error: the cost of living has primoAnno 1947 but
    // conLimite false. Prezzi al consumo gives 01-01-1977. An unknown code gives an invalid date
    // too.
    return s && s->conLimite ? QDate(s->primoAnno, 1, 1) : QDate();
}

int PrimoAnnoSerieIndice(int codice)
{
    const SerieIndice *s = SerieIndiceDi(codice);
    return s ? s->primoAnno : 0;
}

int UltimoAnnoSerieIndice(int codice)
{
    const SerieIndice *s = SerieIndiceDi(codice);
    // 0 stands both for a series still published and for an unknown code, so a caller that must
    // tell them apart has to check the code first.
    return s ? s->ultimoAnno : 0;
}

QDate FineScalaMobile()
{
    // Must agree with ultimoAnno of the scala mobile's record, which is written separately in the
    // catalogue.
    return QDate(1997, 12, 31);
}

CodiceSerie SerieInVigore(CodiceSerie codice, const QDate &data)
{
    // The limit day itself still belongs to the scala mobile: 31-12-1997 keeps it, 01-01-1998
    // gives the cost of living. An invalid date keeps the chosen series.
    if (codice == CodiceSerie::ScalaMobile && data.isValid() && data > FineScalaMobile())
        return CodiceSerie::CostoVita;
    return codice;
}

int SerieInVigore(int codice, const QDate &data)
{
    const auto c = CodiceSerieDa(codice);
    return c ? Valore(SerieInVigore(*c, data)) : codice;
}

CodiceSerie SerieDelPeriodo(CodiceSerie codice, const QDate &da, const QDate &a)
{
    // The months of a span begin the day after `da`. From 31-12-1997 to the same day, that is
    // 01-01-1998, later than `a`, so the cost of living is read. From 31-10-1997 to 31-12-1997,
    // `a` decides and the scala mobile stays. A span that crosses the limit comes back wholly as
    // the cost of living, so its earlier months keep the scala mobile only if the span is split
    // there.
    const QDate dopo = da.isValid() ? da.addDays(1) : QDate();
    return SerieInVigore(codice, dopo.isValid() && (!a.isValid() || dopo > a) ? dopo : a);
}

int SerieDelPeriodo(int codice, const QDate &da, const QDate &a)
{
    const auto c = CodiceSerieDa(codice);
    return c ? Valore(SerieDelPeriodo(*c, da, a)) : codice;
}

bool PassaAlCostoVita(int codice, const QDate &inizio, const QDate &fine)
{
    // Both ends must disagree: the day after `inizio` still on the chosen series, `fine` no longer
    // on it. From 30-12-1997 to 01-01-1998 is a passage; from 31-12-1997 it is not, as no day is
    // left on the scala mobile. Other series never change, so the second test fails for them.
    const auto c = CodiceSerieDa(codice);
    return c && SerieInVigore(*c, inizio.isValid() ? inizio.addDays(1) : inizio) == *c &&
           SerieInVigore(*c, fine) != *c;
}

QString AvvisoPassaggioCostoVita(const QString &attenzione)
{
    // The day shown is worked out from FineScalaMobile, so notice and computation cannot drift
    // apart.
    return attenzione + QStringLiteral(": dal ") + FineScalaMobile().addDays(1).toString(QStringLiteral("dd-MM-yyyy")) +
           QStringLiteral(" si utilizzano gli indici del c.d. \"Costo Vita\"");
}

QString SeguitoScalaMobile()
{
    return QStringLiteral("poi Costo della vita (FOI, L. 449/97)");
}

QString IndiciUsati(int codice, const QString &nome, const QDate &inizio, const QDate &fine)
{
    // Without a start date the span cannot be placed, so the chosen name is given as it is.
    if (codice != Valore(CodiceSerie::ScalaMobile) || !inizio.isValid())
        return nome;
    // Passing `inizio` twice asks for the series of the day after it, so a start on 31-12-1997
    // already names the cost of living alone. This test must come first: a case running from 2005
    // to 2010 would otherwise pass the next one and be said to use both series.
    if (SerieDelPeriodo(codice, inizio, inizio) != codice)
        return QStringLiteral("Costo della vita (FOI)");
    // Reached only when the span starts on the scala mobile: from 15-03-1995 to 30-06-2001 both
    // series are named, while an end by 31-12-1997, or an invalid one, falls through to the plain
    // name.
    if (SerieInVigore(codice, fine) != codice)
        return QStringLiteral("Scala mobile fino al ") +
               FineScalaMobile().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(", ") +
               SeguitoScalaMobile();
    return nome;
}
