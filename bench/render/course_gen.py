#!/usr/bin/env python3
"""Writes the rendered course of the renderer comparison: a level-like stretch
(ground, forty boardwalk platforms, a hundred crystals, palms, rocks and
crates, a sun that casts shadows and a sky) from one description, for two
renderers:

  OUT/course.json              the description (what both are built from)
  OUT/assets/                  this game's assets folder (links to the tree's
                               folders) whose scenes/ holds Course.json only
  OUT/peer-like/, OUT/peer-default/
                               a project for a general-purpose engine that
                               builds the same course from the description at
                               run time: "like" at 4x multisampling with one
                               2048 directional shadow map over 32 m (as this
                               game's "high"), "default" at that engine's own
                               settings

    python3 bench/render/course_gen.py OUT [assets dir]

The description is in this game's frame (+z forward, +x right, +y up,
rotations in degrees, yaw then pitch then roll); the peer's script mirrors z
into its own (+z towards the viewer). Each project's script prints one
"frame_ms N" line per frame after it has drawn FRAMES frames (the
environment's PEER_FRAMES, 300 by default) and quits; with PEER_SCREENSHOT
set it saves its last frame there as a PNG."""
import json
import math
import os
import random
import sys

SKY = '#6ba3eb'
HORIZON = '#c7def5'


def course():
    rng = random.Random(7)
    objects = []

    def add(mesh, pos, scale, color, rot=(0, 0, 0), emission=0.0):
        objects.append({'mesh': mesh, 'position': [round(v, 3) for v in pos],
                        'rotation': [round(v, 2) for v in rot], 'scale': [round(v, 3) for v in scale],
                        'color': color, 'emission': emission})

    # The beach under it all.
    add('box', (0, -0.5, 95), (70, 1, 230), '#e3cc94')
    # Forty boardwalks along a winding line that climbs and falls (a body
    # and its lighter top, as the game's platforms are built).
    platforms = []
    for i in range(40):
        z = 4 + i * 4.8
        x = 7.0 * math.sin(z / 17.0) + rng.uniform(-1.5, 1.5)
        y = 0.6 + 2.2 * (1 + math.sin(z / 23.0)) + rng.uniform(-0.3, 0.3)
        w, d = rng.uniform(2.0, 3.6), rng.uniform(2.6, 4.2)
        add('box', (x, y - 0.25, z), (w, 0.5, d), '#a8743f', rot=(0, rng.uniform(-15, 15), 0))
        add('box', (x, y + 0.005, z), (w * 1.002, 0.05, d * 1.002), '#c48e55', rot=(0, objects[-1]['rotation'][1], 0))
        platforms.append((x, y, z, w, d))
    # A hundred crystals: most over the platforms, the rest on the sand
    # between them (a core and its glint, as in the game).
    for i in range(100):
        if i % 5 < 3:
            x, y, z, w, d = platforms[(i * 2) % 40]
            at = (x + rng.uniform(-w, w) * 0.3, y + 0.9, z + rng.uniform(-d, d) * 0.3)
        else:
            z = rng.uniform(2, 196)
            at = (7.0 * math.sin(z / 17.0) + rng.uniform(-5, 5), 0.9, z)
        yaw = rng.uniform(0, 90)
        add('octahedron', at, (0.45, 0.7, 0.45), '#5ee6ff', rot=(0, yaw, 0), emission=0.45)
        add('octahedron', (at[0] + 0.06, at[1] + 0.1, at[2] + 0.12), (0.14, 0.14, 0.14), '#d8fbff', emission=1.0)
    # Props beside the way: palms (trunk and crown), rocks and crates.
    for i in range(8):
        side = -1 if i % 2 else 1
        z = 10 + i * 23
        x = 7.0 * math.sin(z / 17.0) + side * rng.uniform(7, 11)
        add('cylinder', (x, 2.2, z), (0.45, 4.4, 0.45), '#8a6a48', rot=(rng.uniform(-6, 6), 0, rng.uniform(-6, 6)))
        add('sphere', (x, 4.8, z), (3.2, 1.3, 3.2), '#3f9a4a')
    for i in range(6):
        z = 20 + i * 30
        x = 7.0 * math.sin(z / 17.0) + (1 if i % 2 else -1) * rng.uniform(4, 8)
        s = rng.uniform(1.2, 2.4)
        add('sphere', (x, s * 0.3, z), (s, s * 0.7, s * 0.9), '#8f8c86', rot=(0, rng.uniform(0, 180), 0))
    for i in range(6):
        x, y, z, w, d = platforms[3 + i * 6]
        add('box', (x + w * 0.25, y + 0.5, z), (1, 1, 1), '#b5834a', rot=(0, rng.uniform(0, 90), 0))
    return {
        'camera': {'position': [0, 7.5, -9], 'rotation': [24, 0, 0], 'fieldOfView': 60, 'nearClip': 0.1,
                   'farClip': 400, 'horizon': HORIZON, 'sky': SKY, 'fogStart': 45, 'fogEnd': 180},
        'sun': {'rotation': [50, -35, 0], 'color': '#fff5e0', 'intensity': 1.0, 'ambient': 0.45,
                'shadowDistance': 32, 'shadowMapSize': 2048},
        'objects': objects,
    }


def our_scene(desc):
    cam, sun = desc['camera'], desc['sun']
    entities = [
        {'name': 'MainCamera', 'position': cam['position'], 'rotation': cam['rotation'],
         'components': [{'type': 'Camera', 'fieldOfView': cam['fieldOfView'], 'nearClip': cam['nearClip'],
                         'farClip': cam['farClip'], 'clearColor': cam['horizon'], 'skyColor': cam['sky'],
                         'fogStart': cam['fogStart'], 'fogEnd': cam['fogEnd'], 'seeThroughTag': ''}]},
        {'name': 'Sun', 'rotation': sun['rotation'],
         'components': [{'type': 'DirectionalLight', 'color': sun['color'], 'intensity': sun['intensity'],
                         'ambient': sun['ambient']}]},
    ]
    for i, o in enumerate(desc['objects']):
        entities.append({'name': f'Shape{i}', 'position': o['position'], 'rotation': o['rotation'],
                         'scale': o['scale'],
                         'components': [{'type': 'MeshRenderer', 'mesh': o['mesh'], 'color': o['color'],
                                         'emission': o['emission']}]})
    return {'entities': entities}


PEER_SCRIPT = r'''extends Spatial
# Builds the course from course.json (mirrored into this engine's frame: z
# flipped, pitch and yaw negated) and times its frames.
var frames = 300
var times = []
var last = 0
var materials = {}

func colour(hex):
    return Color(hex)

func material(hex, emission):
    var key = hex + str(emission)
    if materials.has(key):
        return materials[key]
    var m = SpatialMaterial.new()
    m.albedo_color = colour(hex)
    if emission > 0.0:
        m.emission_enabled = true
        m.emission = colour(hex)
        m.emission_energy = emission
    materials[key] = m
    return m

func octahedron():
    # Eight flat faces, wound clockwise seen from outside (this engine's
    # front faces).
    var ring = [Vector3(0.5, 0, 0), Vector3(0, 0, 0.5), Vector3(-0.5, 0, 0), Vector3(0, 0, -0.5)]
    var top = Vector3(0, 0.5, 0)
    var bottom = Vector3(0, -0.5, 0)
    var st = SurfaceTool.new()
    st.begin(Mesh.PRIMITIVE_TRIANGLES)
    for i in range(4):
        var a = ring[i]
        var c = ring[(i + 1) % 4]
        for tri in [[a, top, c], [a, c, bottom]]:
            var n = (tri[1] - tri[0]).cross(tri[2] - tri[0]).normalized()
            var centre = (tri[0] + tri[1] + tri[2]) / 3.0
            if n.dot(centre) > 0.0:
                tri = [tri[0], tri[2], tri[1]]
                n = -n
            for v in tri:
                st.add_normal(-n)
                st.add_vertex(v)
    return st.commit()

func make_meshes():
    var box = CubeMesh.new()
    box.size = Vector3(1, 1, 1)
    var sphere = SphereMesh.new()
    sphere.radius = 0.5
    sphere.height = 1.0
    sphere.radial_segments = 24
    sphere.rings = 16
    var cylinder = CylinderMesh.new()
    cylinder.top_radius = 0.5
    cylinder.bottom_radius = 0.5
    cylinder.height = 1.0
    cylinder.radial_segments = 24
    cylinder.rings = 1
    return {"box": box, "sphere": sphere, "cylinder": cylinder, "octahedron": octahedron()}

func place(node, pos, rot):
    node.translation = Vector3(pos[0], pos[1], -pos[2])
    node.rotation_degrees = Vector3(-rot[0], -rot[1], rot[2])

func _ready():
    if OS.has_environment("PEER_FRAMES"):
        frames = int(OS.get_environment("PEER_FRAMES"))
    var f = File.new()
    f.open("res://course.json", File.READ)
    var desc = parse_json(f.get_as_text())
    f.close()
    var meshes = make_meshes()
    for o in desc["objects"]:
        var mi = MeshInstance.new()
        mi.mesh = meshes[o["mesh"]]
        mi.material_override = material(o["color"], o["emission"])
        place(mi, o["position"], o["rotation"])
        mi.scale = Vector3(o["scale"][0], o["scale"][1], o["scale"][2])
        add_child(mi)
    var c = desc["camera"]
    var cam = Camera.new()
    place(cam, c["position"], c["rotation"])
    cam.fov = c["fieldOfView"]
    cam.near = c["nearClip"]
    cam.far = c["farClip"]
    add_child(cam)
    cam.current = true
    var env = Environment.new()
    var sky = ProceduralSky.new()
    sky.sky_top_color = colour(c["sky"])
    sky.sky_horizon_color = colour(c["horizon"])
    sky.ground_horizon_color = colour(c["horizon"])
    sky.ground_bottom_color = colour(c["horizon"]).darkened(0.2)
    env.background_mode = Environment.BG_SKY
    env.background_sky = sky
    env.ambient_light_sky_contribution = 1.0
    env.fog_enabled = true
    env.fog_color = colour(c["horizon"])
    env.fog_depth_begin = c["fogStart"]
    env.fog_depth_end = c["fogEnd"]
    var we = WorldEnvironment.new()
    we.environment = env
    add_child(we)
    var s = desc["sun"]
    var sun = DirectionalLight.new()
    place(sun, [0, 0, 0], s["rotation"])
    sun.light_color = colour(s["color"])
    sun.light_energy = s["intensity"]
    sun.shadow_enabled = true
    if ProjectSettings.get_setting("application/config/course_like"):
        sun.directional_shadow_mode = DirectionalLight.SHADOW_ORTHOGONAL
        sun.directional_shadow_max_distance = s["shadowDistance"]
    add_child(sun)
    last = OS.get_ticks_usec()

func _process(_delta):
    var now = OS.get_ticks_usec()
    times.append((now - last) / 1000.0)
    last = now
    if times.size() >= frames:
        if OS.has_environment("PEER_SCREENSHOT"):
            var image = get_viewport().get_texture().get_data()
            image.flip_y()
            image.save_png(OS.get_environment("PEER_SCREENSHOT"))
        var out = ""
        for t in times:
            out += "frame_ms %.3f\n" % t
        printraw(out)
        get_tree().quit()
'''


def peer_project(path, desc, like):
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, 'course.json'), 'w') as f:
        json.dump(desc, f)
    with open(os.path.join(path, 'main.gd'), 'w') as f:
        f.write(PEER_SCRIPT)
    with open(os.path.join(path, 'main.tscn'), 'w') as f:
        f.write('[gd_scene load_steps=2 format=2]\n\n[ext_resource path="res://main.gd" type="Script" id=1]\n\n'
                '[node name="Course" type="Spatial"]\nscript = ExtResource( 1 )\n')
    settings = ['config_version=4', '', '[application]', '', 'config/name="Course"',
                'run/main_scene="res://main.tscn"', f'config/course_like={"true" if like else "false"}', '',
                '[display]', '', 'window/size/width=1280', 'window/size/height=720',
                'window/vsync/use_vsync=false', '']
    if like:
        settings += ['[rendering]', '', 'quality/filters/msaa=2', 'quality/depth/hdr=false',
                     f'quality/directional_shadow/size={desc["sun"]["shadowMapSize"]}', '']
    with open(os.path.join(path, 'project.godot'), 'w') as f:
        f.write('\n'.join(settings))


def main():
    if len(sys.argv) < 2:
        sys.exit('usage: course_gen.py OUT [assets dir]')
    out = sys.argv[1]
    assets = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else
                             os.path.join(os.path.dirname(__file__), '..', '..', 'assets'))
    desc = course()
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'course.json'), 'w') as f:
        json.dump(desc, f, indent=1)
    ours = os.path.join(out, 'assets')
    os.makedirs(os.path.join(ours, 'scenes'), exist_ok=True)
    for name in os.listdir(assets):
        if name != 'scenes' and not os.path.exists(os.path.join(ours, name)):
            os.symlink(os.path.join(assets, name), os.path.join(ours, name))
    with open(os.path.join(ours, 'scenes', 'Course.json'), 'w') as f:
        f.write('// The rendered course of the renderer comparison (bench/render/course_gen.py)\n')
        json.dump(our_scene(desc), f, indent=1)
    peer_project(os.path.join(out, 'peer-like'), desc, True)
    peer_project(os.path.join(out, 'peer-default'), desc, False)
    print(f'{len(desc["objects"])} shapes written to {out}')


if __name__ == '__main__':
    main()
