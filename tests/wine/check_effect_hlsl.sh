#!/usr/bin/env bash
# Checks the HLSL effect's shader functions with glslang's HLSL front end, which knows no effect
# framework: the techniques and the texture/sampler-state declarations are cut out and a plain
# sampler put in their place. Every entry point must compile, together they must read every
# parameter the scene sets, and every technique must name its shaders.
#
# Usage: check_effect_hlsl.sh EFFECT_FILE
set -euo pipefail

effect=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk '/^technique /{technique=1; next}
     technique && /^}/{technique=0; next}
     technique{next}
     /^texture /{next}
     /sampler_state/{print "sampler2D colorMap;"; skipping=1; next}
     skipping && /^};/{skipping=0; next}
     skipping{next}
     {print}' "$effect" >"$work/functions.hlsl"

uniforms="$work/uniforms"
: >"$uniforms"
for entry in vertexMain:vert directionalPixelMain:frag spotPixelMain:frag \
  lagGraphVertexMain:vert lagGraphPixelMain:frag; do
  name=${entry%:*}
  stage=${entry#*:}
  if ! glslangValidator -V -D --hlsl-dx9-compatible -S "$stage" -e "$name" -q \
    -o "$work/$name.spv" "$work/functions.hlsl" >"$work/$name.log" 2>&1; then
    cat "$work/$name.log" >&2
    echo "FAIL: $name does not compile" >&2
    exit 1
  fi
  # Uniform reflection lines read "name: offset ..." up to the block section.
  sed -n '/^Uniform reflection:/,/^Uniform block reflection:/p' "$work/$name.log" |
    sed -n 's/^\([A-Za-z_.]*\): offset.*/\1/p' >>"$uniforms"
done

missing=0
for parameter in worldMatrix worldInverseTransposeMatrix worldViewProjectionMatrix cameraPos \
  globalAmbient light.dir light.pos light.ambient light.diffuse light.specular \
  light.spotInnerCone light.spotOuterCone light.radius material.ambient material.diffuse \
  material.emissive material.specular material.shininess colorMap; do
  if ! grep -qx -- "$parameter" "$uniforms"; then
    echo "FAIL: no shader reads $parameter" >&2
    missing=1
  fi
done
grep -q 'Texture = <colorMapTexture>;' "$effect" || {
  echo "FAIL: the sampler does not read colorMapTexture" >&2
  missing=1
}
# The program sets the device's filtering into these two.
for state in 'MinFilter = <minFilter>;' 'MaxAnisotropy = <maxAnisotropy>;'; do
  grep -q -- "$state" "$effect" || {
    echo "FAIL: the sampler does not take $state" >&2
    missing=1
  }
done
for technique in PerPixelDirectionalLighting:vertexMain:directionalPixelMain \
  PerPixelSpotLighting:vertexMain:spotPixelMain LagGraph:lagGraphVertexMain:lagGraphPixelMain; do
  IFS=: read -r name vertex pixel <<<"$technique"
  if ! awk -v t="technique $name" -v vs="compile vs_3_0 $vertex()" -v ps="compile ps_3_0 $pixel()" \
    '$0 ~ "^" t " " {inside=1} inside && index($0, vs) {v=1}
     inside && index($0, ps) {p=1} inside && /^}/ {inside=0}
     END {exit !(v && p)}' "$effect"; then
    echo "FAIL: technique $name does not use $vertex and $pixel" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ] || exit 1
echo "effect shader functions: compiled and complete"
