#pragma once
// Fragment shader of the reveal brush: where the brush image has alpha, the
// stamp writes the hidden target's texel lying under it.
//
// v_texCoord runs over the brush image from its top-left corner;
// v_texCoord_target is where that corner lies in the target, in points from
// the target's top-left corner, so target texel = (corner + brush offset) /
// target size.

static const char* const ScribbleShader_frag = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

uniform sampler2D s_texture_brush;
uniform sampler2D s_texture_target;
uniform vec2 v_texSize_brush;
uniform vec2 v_texSize_target;
uniform vec2 v_texCoord_target;
uniform float f_alpha_value_brush;
uniform float f_alpha_value_target;
uniform int v_solid_brush;
uniform float v_solid_rate;
uniform int anti_aliasing_brush;

void main() {
  vec4 brush = texture2D(s_texture_brush, v_texCoord);
  if (brush.a <= f_alpha_value_brush) discard;
  vec2 targetCoord = (v_texCoord_target + v_texCoord * v_texSize_brush) / v_texSize_target;
  vec4 target = texture2D(s_texture_target, targetCoord);
  if (target.a < f_alpha_value_target) discard;
  vec4 colour = v_fragmentColor * target;
  if (anti_aliasing_brush == 1) colour = colour * brush.a;
  if (v_solid_brush != 0)
    gl_FragColor = colour;
  else
    gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0 - v_solid_rate);
}
)";
