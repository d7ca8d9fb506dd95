#!/usr/bin/env bash
# Runs tools/make_sample_clips.sh in a scratch copy and compares every clip it writes with
# the one committed: the script must give the same bytes on every run.
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tools"
cp "$source_dir/tools/make_sample_clips.sh" "$scratch/tools/"
bash "$scratch/tools/make_sample_clips.sh" > /dev/null
status=0
while IFS= read -r clip; do
  relative=${clip#"$scratch"/}
  if ! cmp -s "$clip" "$source_dir/$relative"; then
    echo "differs from the committed file: $relative"
    status=1
  fi
done < <(find "$scratch/resources" "$scratch/tests" -name '*.mp4' | sort)
exit $status
