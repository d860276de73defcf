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
    static const QList<SerieIndice> c = {
        {C::CostoVita, "IndiciCostoVita", "Costo della vita (famiglie operai ed impiegati: FOI)", nullptr,
         "Costo della vita", "itmCostoVita", 0, 0, 1, 1947, false, 0, 0, 0, 0},
        {C::PrezziConsumo, "IndiciCollettivitàNazionale", "Prezzi al consumo (intera collettività nazionale: NIC)",
         nullptr, "Prezzi al consumo", "itmPrezziConsumo", 0, 0, 3, 1977, true, 0, 2, 2, 2},
        {C::CostoVitaBolzano, "IndiciCostoVitaBolzano",
         "Costo della vita (famiglie operai ed impiegati: FOI) Provincia di Bolzano", nullptr,
         "Costo della vita Provincia di Bolzano", "itmCostoVitaBolzano", 0, -1, -1, 1957, true, 0, 1, 5, 8},
        {C::PrezziConsumoBolzano, "IndiciPrezziConsumoBolzano",
         "Prezzi al consumo (intera collettività nazionale: NIC) Provincia di Bolzano", nullptr,
         "Prezzi al consumo Provincia di Bolzano", "itmPrezziConsumoBolzano", 0, -1, -1, 1981, true, 0, 3, 6, 9},
        {C::PrezziProduzione, "IndiciPrezziProduzione", "Prezzi alla produzione di prodotti industriali",
         "vecchie basi - da 1989 a 2008", nullptr, "itmPrezziProduzione", 1, -1, -1, 1989, true, 2008, 6, 3, 3},
        {C::PrezziProduzioneInternoEstero, "IndiciPrezziProduzioneInternoEstero",
         "Prezzi alla produzione di prodotti industriali", "base=2005 - da 2002 a 2012", nullptr,
         "itmPrezziProduzioneInternoEstero", 1, -1, -1, 2002, true, 2012, 7, 8, 4},
        {C::PrezziProduzioneBase2010, "IndiciPrezziProduzioneBase2010",
         "Prezzi alla produzione di prodotti industriali", "nuova base=2015 - da 2000 ad oggi", nullptr,
         "itmPrezziProduzioneBase2010", 1, -1, -1, 2000, true, 0, 8, 9, 5},
        {C::CostoCostruzioni, "IndiciCostoCostruzioni", "Costo delle costruzioni residenziali",
         "vecchie basi - da 1967 a 2012", nullptr, "itmCostoCostruzioni", 1, -1, -1, 1967, true, 2012, 4, 4, 6},
        {C::CostoCostruzioniBase2015, "IndiciCostoCostruzioniBase2015", "Costo delle costruzioni residenziali",
         "nuova base=2015 - da 2010 ad oggi", nullptr, "itmCostoCostruzioniBase2015", 1, -1, -1, 2010, true, 0, 5,
         10, 7},
        // Supplied empty: its years up to 1997 are the user's to enter.
        {C::ScalaMobile, "IndiciScalaMobile", "Scala mobile (indici sindacali, fino al 31-12-1997)", nullptr,
         "Scala mobile", "itmScalaMobile", 2, 0, 6, 1957, false, 1997, 9, 1, 1},
    };
    return c;
}

std::optional<CodiceSerie> CodiceSerieDa(int valore)
{
    if (valore < 0 || valore >= NumeroSerieIndici)
        return std::nullopt;
    return CodiceSerie(valore);
}

const SerieIndice &SerieIndiceDi(CodiceSerie codice)
{
    for (const SerieIndice &s : CatalogoIndici())
        if (s.codice == codice)
            return s;
    throw std::logic_error("serie di indici senza scheda nel catalogo");
}

const SerieIndice *SerieIndiceDi(int codice)
{
    const auto c = CodiceSerieDa(codice);
    return c ? &SerieIndiceDi(*c) : nullptr;
}

std::optional<CodiceSerie> CodiceSerieDaTabella(const QString &tabella)
{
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
    return {QStringLiteral("IndiciCostoCostruzioniBolzano")};
}

const std::array<QString, 12> &ColonneMesiIndice()
{
    static const std::array<QString, 12> m = {
        QStringLiteral("GEN"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("APR"),
        QStringLiteral("MAG"), QStringLiteral("GIU"), QStringLiteral("LUG"), QStringLiteral("AGO"),
        QStringLiteral("SET"), QStringLiteral("OTT"), QStringLiteral("NOV"), QStringLiteral("DIC"),
    };
    return m;
}

QString NomeSerieIndice(CodiceSerie codice)
{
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
    if (tasto < 0 || tasto >= nome.size())
        return nome;
    QString n = nome;
    return n.insert(tasto, QLatin1Char('&'));
}

QString VoceMenuSerieIndice(CodiceSerie codice)
{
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
    return base.isEmpty() ? QString() : QStringLiteral(" (") + base + QLatin1Char(')');
}

QDate InizioSerieIndice(int codice)
{
    const SerieIndice *s = SerieIndiceDi(codice);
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
    return s ? s->ultimoAnno : 0;
}

QDate FineScalaMobile()
{
    return QDate(1997, 12, 31);
}

CodiceSerie SerieInVigore(CodiceSerie codice, const QDate &data)
{
    if (codice == CodiceSerie::ScalaMobile && data.isValid() && data > FineScalaMobile())
        return CodiceSerie::CostoVita;
    return codice;
}

int SerieInVigore(int codice, const QDate &data)
{
    const auto c = CodiceSerieDa(codice);
    return c ? Valore(SerieInVigore(*c, data)) : codice;
}

QString SeguitoScalaMobile()
{
    return QStringLiteral("poi Costo della vita (FOI, L. 449/97)");
}

QString IndiciUsati(int codice, const QString &nome, const QDate &inizio, const QDate &fine)
{
    if (codice != Valore(CodiceSerie::ScalaMobile) || !inizio.isValid())
        return nome;
    if (SerieInVigore(codice, inizio) != codice)
        return QStringLiteral("Costo della vita (FOI)");
    if (SerieInVigore(codice, fine) != codice)
        return QStringLiteral("Scala mobile fino al ") +
               FineScalaMobile().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(", ") +
               SeguitoScalaMobile();
    return nome;
}
