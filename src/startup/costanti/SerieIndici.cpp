#include "startup/costanti/SerieIndici.h"

namespace
{

struct Serie {
    const char *nome;
    int primoAnno;   // first year with values; the first month is January
    bool conLimite;  // offered only from January of primoAnno
    int ultimoAnno;  // 0: still published
    const char *base;
};

// The producer-price series: the domestic index on the bases up to 2000 ends
// with December 2008; the base-2005 total index was in force until the base
// change of 2013 and reaches back to 2002; the current base covers 2000 on.
// The residential-building cost: the older bases from 1967 to 2012, the 2015
// base from January 2010, as ISTAT recomputed it.
const Serie kSerie[10] = {
    {"Costo della vita (famiglie operai ed impiegati: FOI)", 1947, false, 0, nullptr},
    {"Scala mobile (indici \"sindacali\")", 1957, false, 1997, nullptr},
    {"Prezzi al consumo (Collettività nazionale: NIC)", 1977, true, 0, nullptr},
    {"Prezzi alla produzione di prodotti industriali", 1989, true, 2008, "vecchie basi - da 1989 a 2008"},
    {"Costo delle costruzioni residenziali", 1967, true, 2012, "vecchie basi - da 1967 a 2012"},
    {"Costo della vita (famiglie operai ed impiegati: FOI) Provincia di Bolzano", 1957, true, 0, nullptr},
    {"Prezzi al consumo (Collettività nazionale: NIC) Provincia di Bolzano", 1981, true, 0, nullptr},
    {"Prezzi alla produzione di prodotti industriali", 2002, true, 2012, "base=2005 - da 2002 a 2012"},
    {"Prezzi alla produzione di prodotti industriali", 2000, true, 0, "nuova base=2015 - da 2000 ad oggi"},
    {"Costo delle costruzioni residenziali", 2010, true, 0, "nuova base=2015 - da 2010 ad oggi"},
};

const Serie *serie(int codice)
{
    return codice >= 0 && codice < 10 ? &kSerie[codice] : nullptr;
}

} // namespace

QString NomeSerieIndice(int codice)
{
    const Serie *s = serie(codice);
    return s ? QString::fromUtf8(s->nome) + TestoBaseSerieIndice(codice) : QString();
}

QString BaseSerieIndice(int codice)
{
    const Serie *s = serie(codice);
    return s && s->base ? QString::fromUtf8(s->base) : QString();
}

QString TestoBaseSerieIndice(int codice)
{
    const QString base = BaseSerieIndice(codice);
    return base.isEmpty() ? QString() : QStringLiteral(" (") + base + QLatin1Char(')');
}

QDate InizioSerieIndice(int codice)
{
    const Serie *s = serie(codice);
    return s && s->conLimite ? QDate(s->primoAnno, 1, 1) : QDate();
}

int PrimoAnnoSerieIndice(int codice)
{
    const Serie *s = serie(codice);
    return s ? s->primoAnno : 0;
}

int UltimoAnnoSerieIndice(int codice)
{
    const Serie *s = serie(codice);
    return s ? s->ultimoAnno : 0;
}

QDate FineScalaMobile()
{
    return QDate(1997, 12, 31);
}

QString IndiciUsati(int codice, const QString &nome, const QDate &inizio, const QDate &fine)
{
    if (codice != 1 || !inizio.isValid())
        return nome;
    if (inizio > FineScalaMobile())
        return QStringLiteral("Costo della vita (FOI)");
    if (fine.isValid() && fine > FineScalaMobile())
        return QStringLiteral("Scala mobile fino al 31-12-1997, poi Costo della vita (FOI, L. 449/97)");
    return nome;
}
