# SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# The board's mend of espeak-ng's Mandarin tone data, applied to a copy of its
# phoneme sources before they are compiled. Source it from bash.
#
#   espeak_mend_tones PHSOURCE
#       gives the full third tone (214: a phrase's last syllable, and one said
#       alone, such as 五 or 九) a fall to the bottom of the voice and a rise
#       to near its top. espeak-ng's own envelope falls too little after the
#       rise into the vowel, so the tone is heard as 23 or 323. The half third
#       tone (21, before another syllable) is a tone of its own and stays.

espeak_mend_tones() {
  local phsource=$1
  # Pitch levels 14 to 46 of espeak-ng's 0-50; the envelope's points are
  # percent of the syllable and of that span.
  printf 'ENVELOPE\n0\t70\n35\t0\n65\t20\n100\t100\n\n' >"$phsource/envelope/p_214"
  local tone='Tone(18, 42, envelope/p_214, NULL)'
  if [ "$(grep -cF "$tone" "$phsource/ph_cmn")" != 2 ]; then
    echo "espeak_mend_tones: ph_cmn no longer holds the third tone as expected" >&2
    return 1
  fi
  sed -i 's|Tone(18, 42, envelope/p_214, NULL)|Tone(14, 46, envelope/p_214, NULL)|' "$phsource/ph_cmn"
}
