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
#
#       keeps the first tone (55) level at the top of the voice. espeak-ng
#       gives it levels 50 to 55 with a rising envelope, so a first tone with
#       a long voiced stretch (七, 青) is heard rising at its start, as 45.
#
# A tone is Tone(a, b, envelope): the envelope's 0-100 spans the lower to
# the higher of a and b, on espeak-ng's pitch levels.

# Replaces the tone `old` (found `count` times in ph_cmn) by `new`.
espeak_replace_tone() {
  local ph_cmn=$1 old=$2 new=$3 count=$4
  if [ "$(grep -cF "$old" "$ph_cmn")" != "$count" ]; then
    echo "espeak_mend_tones: ph_cmn no longer holds $old as expected" >&2
    return 1
  fi
  local text
  text=$(<"$ph_cmn")
  printf '%s\n' "${text//"$old"/"$new"}" >"$ph_cmn"
}

espeak_mend_tones() {
  local phsource=$1
  # Pitch levels 14 to 46 of espeak-ng's 0-50; the envelope's points are
  # percent of the syllable and of that span.
  printf 'ENVELOPE\n0\t70\n35\t0\n65\t20\n100\t100\n\n' >"$phsource/envelope/p_214"
  espeak_replace_tone "$phsource/ph_cmn" 'Tone(18, 42, envelope/p_214, NULL)' \
    'Tone(14, 46, envelope/p_214, NULL)' 2 || return 1
  espeak_replace_tone "$phsource/ph_cmn" 'Tone(55, 50, envelope/p_level, NULL)' \
    'Tone(55, 55, envelope/p_level, NULL)' 2
}
