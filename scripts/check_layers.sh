#!/usr/bin/env bash
# Fails when an #include "..." under src/ points up or sideways between the program's layers.
#
# Layers, top to bottom (a folder may include its own layer's files and anything below it):
#   shell
#   launch | console | lpb | installer   (never each other)
#   settings
#   widgets | platform                   (never each other)
# Within a folder, the pure subfolders (*/core, settings/store) reach only themselves and lower
# layers, never the window code beside them. A generated form header ui_X.h belongs to the folder
# holding X.ui and is included there only.
#
# Usage: check_layers.sh [source-folder]   (the repository's src/ by default)
set -euo pipefail

root=${1:-"$(dirname "$0")/../src"}
root=${root%/}
if [[ ! -d $root ]]; then
  echo "check_layers: no folder $root" >&2
  exit 2
fi


# Sets `layer` to the folder's layer, 0 when it has none.
layer_of() {
  case $1 in
    shell) layer=4 ;;
    launch | console | lpb | installer) layer=3 ;;
    settings) layer=2 ;;
    widgets | platform) layer=1 ;;
    *) layer=0 ;;
  esac
}

# Sets `pure` to the pure subfolder a folder lies in, empty when none.
pure_of() {
  case $1 in
    */core/* | */core) pure="${1%%/core*}/core" ;;
    settings/store/* | settings/store) pure=settings/store ;;
    *) pure= ;;
  esac
}

declare -A form_dir
while IFS= read -r form; do
  rel=${form#"$root"/}
  name=${rel##*/}
  form_dir[${name%.ui}]=${rel%/*}
done < <(find "$root" -name '*.ui' | sort)

failures=0
fail() {
  echo "$1: $2" >&2
  failures=$((failures + 1))
}

# Every quoted include as <file>:<line>:<included path>.
mapfile -t includes < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 -r grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  sed -E 's/^([^:]*:[0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2/')

for hit in "${includes[@]}"; do
  include=${hit##*:}
  file=${hit%:*}
  line=${file##*:}
  file=${file%:*}
  rel=${file#"$root"/}
  where="src/$rel:$line"
  dir=.
  top=.
  if [[ $rel == */* ]]; then
    dir=${rel%/*}
    top=${rel%%/*}
  fi
  layer_of "$top"
  own_layer=$layer
  if ((own_layer == 0)); then
    fail "$where" "folder '$top' has no layer; add it to scripts/check_layers.sh"
    continue
  fi
  if [[ $include == ui_*.h ]]; then
    form=${include#ui_}
    form=${form%.h}
    owner=${form_dir[$form]:-}
    if [[ -z $owner ]]; then
      fail "$where" "$include is generated from no form under src"
    elif [[ $owner != "$dir" ]]; then
      fail "$where" "$include is the form header of $owner, included from $dir"
    fi
    continue
  fi
  if [[ $include != */* ]]; then
    fail "$where" "\"$include\" names no folder; include by the path under src"
    continue
  fi
  target_top=${include%%/*}
  layer_of "$target_top"
  target_layer=$layer
  if ((target_layer == 0)); then
    fail "$where" "\"$include\" is in no layer"
  elif [[ $target_top == "$top" ]]; then
    pure_of "$dir"
    if [[ -n $pure && $include != "$pure"/* ]]; then
      fail "$where" "$pure reaches \"$include\" beside it: a pure subfolder includes only itself and lower layers"
    fi
  elif ((target_layer > own_layer)); then
    fail "$where" "$top includes \"$include\" of the higher layer $target_top"
  elif ((target_layer == own_layer)); then
    fail "$where" "$top includes \"$include\" of $target_top beside it"
  fi
done


if ((failures > 0)); then
  echo "layer check: $failures include(s) break the layers" >&2
  exit 1
fi
echo "layer check: includes follow the layers"
