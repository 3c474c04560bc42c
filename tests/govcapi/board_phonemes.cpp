// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later
// What the voice reads for each board text, as espeak-ng writes its phonemes
// (clauses apart by " | "), in the order of BoardTexts: the one reading both
// platforms' voice must give, since both speak with the same engine and data.

#include "test_support.h"

namespace testing
{

const std::vector<const char*> BoardPhonemes = {
    "X'ong35_| s'o-51_|",
    "ts.h'@35N_| s'o-51_|",
    "Xw'A35N_| s'o-51_|",
    "l'y51_| s'o-51_|",
    "tS;h'i55N_| s'o-51_|",
    "l'a35n_| s'o-51_|",
    "ts'i[214_| s'o-51_|",
    "f'@214n_| X'ong35_| s'o-51_|",
    "p'ai35_| s'o-51_|",
    "X'uei55_| s'o-51_|",
    "X'ei55_| s'o-51_|",
    "p'iE51n_| X'ong35_| s'o-51_|",
    "p'iE51n_| ts.h'@35N_| s'o-51_|",
    "p'iE51n_| Xw'A35N_| s'o-51_|",
    "p'iE51n_| l'y51_| s'o-51_|",
    "p'iE51n_| tS;h'i55N_| s'o-51_|",
    "p'iE51n_| l'a35n_| s'o-51_|",
    "p'iE51n_| ts'i[214_| s'o-51_|",
    "p'iE51n_| f'@214n_| X'ong35_| s'o-51_|",
    "p'iE51n_| p'ai35_| s'o-51_|",
    "p'iE51n_| X'uei55_| s'o-51_|",
    "p'iE51n_| X'ei55_| s'o-51_|",
    "k'ai214_| p'iE51n_| j'iE35n_| s'o-51_|",
    "X'uei35_| t'Au51_| j'y&35n_| l'ai35_| t'@11_| j'iA51N_| ts'i[11_|",
    "j'y&35n_| S;'i35N_|",
    "j'y&35n_| tS;j'Au214_| f'A55N_| S;'i35N_|",
    "ts.'@51N_| f'A55N_| S;'i35N_|",
    "j'i55_|",
    "'@r51_|",
    "s'a55n_|",
    "s'i[51_|",
    "w'u214_|",
    "l'iou51_|",
    "tS;h'i55_|",
    "p'A55_|",
    "tS;'iou214_|",
    "s.'i.35_|",
    "s.'i.35_| s'a55n_|",
    "'@r51_| s.'i.35_| j'i55_|",
    "X'ua55n_| j'i35N_| s.'i.214_| j'ong51_| (en)t'EsIv,A@(cmn)_| th'i35_| k'ong55_| t'@11_| "
    "(en)pInd'o@roU(cmn)_| tS;j'Au51_| S;'yE35_|",
};

} // namespace testing
