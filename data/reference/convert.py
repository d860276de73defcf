#!/usr/bin/env python3
"""Builds the supplied reference tables (one CSV per table of the case
database) from the collected public figures.

    python3 data/reference/convert.py <folder of the collected CSV files>

The collected files are kept outside the repository, in the shared folder
/work/shared/reference-data (see README.md beside this script).

The collected files carry their sources in a first "# source: ..." line; that
line goes unchanged into the table's CSV, followed by a line that says what
this conversion did. Figures are copied, never computed, except where a line
below says so (the usury thresholds and the yield Netto are checked, not
rewritten). Every table's CSV has exactly the columns of the table; a column
the table does not name takes the table's default when it is loaded.

Output format: UTF-8, comma separated, double quotes around text that needs
them, ISO dates (yyyy-mm-dd), dot decimals, True/False, an empty cell = Null.
Lines starting with '#' are comments.
"""

import calendar
import csv
import io
import os
import re
import sys
from decimal import ROUND_HALF_UP, Decimal

OUT = os.path.dirname(os.path.abspath(__file__))

RATE_TABLES = ["Tas_Lega", "Tas_Uffi", "Tas_Prim", "Tas_INPS", "Tas_OOPP", "Tas_Mora", "Tas_Fondiario",
               "Tas_Rimborsi", "Tas_Ritardo", "Tas_Dilazioni", "Tas_MoraPagamento"]
INDEX_TABLES = ["IndiciCostoVita", "IndiciScalaMobile", "IndiciCollettivitàNazionale", "IndiciPrezziProduzione",
                "IndiciCostoCostruzioni", "IndiciCostoVitaBolzano", "IndiciPrezziConsumoBolzano",
                "IndiciPrezziProduzioneInternoEstero", "IndiciPrezziProduzioneBase2010",
                "IndiciCostoCostruzioniBase2015", "IndiciCostoCostruzioniBolzano"]
MONTHS = ["GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT", "NOV", "DIC"]
EURIBOR_COLS = ["1settimana", "2settimane", "3settimane", "1mese", "2mesi", "3mesi", "4mesi", "5mesi", "6mesi",
                "7mesi", "8mesi", "9mesi", "10mesi", "11mesi", "12mesi"]
YIELD_COLS = ["Data", "Lordo", "Imposta", "Netto", "Chiave"]
OPEN_END_COLLECTED = "2050-12-31"
OPEN_END = "9999-12-31"
MAX_TEXT = 255
WEB = re.compile(r"\.(it|com|net|org|eu|info)\b|blogspot|copia ")


def read(src, name):
    path = os.path.join(src, name + ".csv")
    if not os.path.exists(path):
        return [], []
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    # A gap note may say which outside document named a source that was not
    # read; the file keeps only what was read and what was not.
    comments = [re.sub(r" named by the \w+", "", l) for l in lines if l.startswith("#")]
    # The unit of a figure is part of the figure: a "# UNIT:" line stays with the source line.
    units = [l for l in comments[1:] if l.startswith("# UNIT:")]
    data = [l for l in lines if not l.startswith("#") and l.strip()]
    rows = list(csv.DictReader(io.StringIO("\n".join(data))))
    # Some collected files repeat their header after the comment; drop such rows.
    rows = [r for r in rows if list(r.values()) != list(r.keys())]
    return comments[:1] + units, rows


def shorten(text):
    """Keeps a description within a Text(255) column: drops the parenthesised
    web citations first (the source stays in the file's header), then cuts at
    a word boundary."""
    while len(text) > MAX_TEXT:
        groups = [m for m in re.finditer(r"\s*\([^()]*\)", text) if WEB.search(m.group(0))]
        if not groups:
            break
        g = max(groups, key=lambda m: len(m.group(0)))
        text = text[:g.start()] + text[g.end():]
    if len(text) > MAX_TEXT:
        cut = text[:MAX_TEXT - 1]
        cut = cut[:cut.rfind(" ")] if " " in cut else cut
        text = cut.rstrip(" ,;-") + "…"
    return text


def write(table, source, note, columns, rows):
    path = os.path.join(OUT, table + ".csv")
    with open(path, "w", encoding="utf-8", newline="") as f:
        for line in source:
            f.write(line + "\n")
        for line in note:
            f.write("# " + line + "\n")
        w = csv.writer(f, lineterminator="\n")
        w.writerow(columns)
        for r in rows:
            w.writerow([r.get(c, "") for c in columns])
    return len(rows)


def check_rising(table, rows, key):
    keys = [r[key] for r in rows]
    for a, b in zip(keys, keys[1:]):
        if not a < b:
            sys.exit(f"{table}: {key} {b} does not follow {a}")


def check_sign(table, rows, column):
    """Stops on a daily figure whose sign differs from both its neighbours
    while the three are close in size and clear of zero: a lost minus sign,
    not a move of the market (see SOURCES-tassi.md)."""
    serie = [(r["Data"], Decimal(r[column])) for r in rows if r[column] != ""]
    for (_, a), (data, b), (_, c) in zip(serie, serie[1:], serie[2:]):
        vicini = (a, b, c)
        if (b > 0) != (a > 0) and (b > 0) != (c > 0) and min(abs(x) for x in vicini) >= Decimal("0.05") \
                and max(abs(x) for x in vicini) - min(abs(x) for x in vicini) <= Decimal("0.05"):
            sys.exit(f"{table}: {column} {b} of {data} has the opposite sign of both its neighbours")


def netto_half_up(lordo):
    return (Decimal(lordo) * Decimal("0.875")).quantize(Decimal("0.0001"), rounding=ROUND_HALF_UP)


def main(src):
    summary = []
    no_data = "no figures were found for this table: it is supplied empty and the user enters its rows."

    # Dated rate tables.
    for t in RATE_TABLES:
        source, rows = read(src, t)
        out = []
        shortened = 0
        for r in rows:
            causale = r["Causale"]
            if t == "Tas_Mora":
                # The program adds the 7, 8 or 9 points of the chosen family itself:
                # the table holds the reference rate.
                tasso = r["TassoRiferimento"]
                causale = "Tasso di riferimento (BCE) " + tasso.replace(".", ",") + "% - " + causale
            else:
                tasso = r["Tasso"]
            short = shorten(causale)
            shortened += short != causale
            out.append({"Data": r["Data"], "Tasso": tasso, "Chiave": "VESTRO", "Causale": short,
                        "TassoAuto": "True"})
        check_rising(t, out, "Data")
        note = []
        if not source:
            source = ["# source: none"]
        if not out:
            note.append(no_data)
        if t == "Tas_Mora":
            note.append("conversion: Tasso = TassoRiferimento of the collected file (the reference rate: the "
                        "program adds the 7, 8 or 9 points of the chosen family itself); Causale names it.")
        if shortened:
            note.append(f"conversion: {shortened} descriptions longer than {MAX_TEXT} characters were shortened "
                        "(web citations dropped; the sources are in the line above).")
        summary.append((t, write(t, source, note, ["Data", "Tasso", "Chiave", "Causale", "TassoAuto"], out), out))

    # Yield tables.
    for t in ["Tassi_Originali_BOT", "Rendimento_BOT", "Rendistato"]:
        source, rows = read(src, t)
        out = [{c: r[c] for c in YIELD_COLS} for r in rows]
        for r in out:
            if Decimal(r["Netto"]) != netto_half_up(r["Lordo"]):
                sys.exit(f"{t}: Netto {r['Netto']} of {r['Data']} is not Lordo x 0.875 half up")
            if r["Imposta"] != "12.50" or r["Chiave"] != "VESTRO":
                sys.exit(f"{t}: unexpected Imposta/Chiave on {r['Data']}")
        check_rising(t, out, "Data")
        note = ["conversion: Netto checked as Lordo x 0.875 rounded half up to four decimals on every row."]
        if t == "Tassi_Originali_BOT":
            note.append("conversion: the column Origine (auction date of each row) is left out; it stays in the "
                        "collected file.")
        if not out:
            note.append(no_data)
        summary.append((t, write(t, source, note, YIELD_COLS, out), out))

    # Euribor fixings.
    for t in ["Tas_Euribor360", "Tas_Euribor365"]:
        source, rows = read(src, t)
        cols = ["Data"] + EURIBOR_COLS + ["TassoRicavato"]
        out = [{c: r[c] for c in cols} for r in rows]
        check_rising(t, out, "Data")
        note = ["conversion: copied as collected; an empty cell (no figure found) loads as Null, never as 0.",
                "correction: the collected file carries two figures whose lost minus sign was set right (2 months "
                "on 2017-06-05 and 2 weeks on 2018-03-16, shipped earlier as 0.343 and 0.373, 365-day basis 0.348 "
                "and 0.378); evidence in SOURCES-tassi.md, \"Corrections to the collected Euribor figures\". "
                "Archives of earlier releases take them at their next start."]
        for c in EURIBOR_COLS:
            check_sign(t, out, c)
        summary.append((t, write(t, source, note, cols, out), out))

    # ISTAT index tables.
    for t in INDEX_TABLES:
        source, rows = read(src, t)
        out = [{c: r[c] for c in ["Anno"] + MONTHS} for r in rows]
        years = [int(r["Anno"]) for r in out]
        if years and years != list(range(years[0], years[-1] + 1)):
            sys.exit(f"{t}: years are not contiguous")
        for r in out:
            for m in MONTHS:
                if r[m] == "":
                    sys.exit(f"{t}: empty month {m} in {r['Anno']}")
        note = []
        if rows:
            note.append("conversion: the column Base (the base each year was published in) is left out; it "
                        "stays in the collected file. 0 = month not yet published.")
        else:
            source = source or ["# source: none"]
            note.append(no_data)
        summary.append((t, write(t, source, note, ["Anno"] + MONTHS, out), out))

    # Correction coefficients.
    t = "CoefficientiDiCorrezione"
    source, rows = read(src, t)
    cols = ["Indice", "DataInizioMin", "DataInizioMax", "DataFineMin", "DataFineMax", "Coefficiente",
            "Coefficiente2011"]
    out = [{c: r[c] for c in cols} for r in rows]
    opened = 0
    for r in out:
        for c in ("DataInizioMax", "DataFineMax"):
            if r[c] == OPEN_END_COLLECTED:
                r[c] = OPEN_END
                opened += 1
    note = ["conversion: the columns BaseInizio, BaseFine and ConCostanteTabacchi are left out; they stay in the "
            "collected file.",
            f"conversion: the open end {OPEN_END_COLLECTED} of the collected file is written {OPEN_END} "
            f"({opened} bounds), the program's open end, so that the newest coefficient applies to any later "
            "end date."]
    summary.append((t, write(t, source, note, cols, out), out))

    # Usury thresholds and their categories.
    t = "CategorieOperazioni"
    source, rows = read(src, t)
    cols = ["IDCategoriaOperazione", "CategoriaOperazione", "CategoriaEsisteDal", "CategoriaEsisteAl", "Ordine"]
    out = [{c: r[c] for c in cols} for r in rows]
    summary.append((t, write(t, source, [], cols, out), out))

    t = "Tas_Usura"
    source, rows = read(src, t)
    cols = ["IDTassoUsura", "PeriodoDal", "PeriodoAl", "IDCategoriaOperazione", "ImportoMinimo", "ImportoMassimo",
            "TassoMedio", "TassoSoglia", "Causale", "TassoAuto", "ValutaOriginaria"]
    out = []
    shortened = 0
    for r in rows:
        o = {c: r[c] for c in cols}
        o["Causale"] = shorten(r["Causale"])
        shortened += o["Causale"] != r["Causale"]
        out.append(o)
    ids = [int(r["IDTassoUsura"]) for r in out]
    if len(set(ids)) != len(ids):
        sys.exit("Tas_Usura: duplicate IDTassoUsura")
    note = []
    if shortened:
        note.append(f"conversion: {shortened} descriptions longer than {MAX_TEXT} characters were shortened "
                    "(web citations dropped; the sources are in the line above).")
    summary.append((t, write(t, source, note, cols, out), out))

    # The date the program records as the date of its reference data: the end
    # of the latest month with a published cost-of-living figure.
    foi = next(rows for name, n, rows in summary if name == "IndiciCostoVita")
    latest = max((int(r["Anno"]), i + 1) for r in foi for i, m in enumerate(MONTHS) if float(r[m]) != 0)
    last_day = calendar.monthrange(*latest)[1]
    with open(os.path.join(OUT, "DataAggiornamento.txt"), "w", encoding="utf-8") as f:
        f.write("# The date up to which the supplied reference data go: the last day of the latest month with a "
                "published figure of the cost-of-living index (IndiciCostoVita), the index revaluations read by "
                "default. Written by convert.py from IndiciCostoVita.csv; the program records it at start as the "
                "date of its reference data.\n")
        f.write(f"{latest[0]:04d}-{latest[1]:02d}-{last_day:02d}\n")

    for name, n, rows in summary:
        first = last = ""
        if rows:
            key = next(k for k in ("Data", "Anno", "PeriodoDal", "DataInizioMin", "IDCategoriaOperazione")
                       if k in rows[0])
            vals = sorted(rows, key=lambda r: (len(r[key]), r[key]) if key.startswith("ID") else r[key])
            first, last = vals[0][key], vals[-1][key]
        print(f"{name:40} {n:6} {first} .. {last}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/work/shared/reference-data")
