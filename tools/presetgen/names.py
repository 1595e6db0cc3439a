"""Preset names: a word that colours the sound and a word that says what it
is, drawn per category, unique within a bank and then across the library. The word lists are our own;
generate.py refuses any name that holds a word of the DENIED list (makers,
products, people)."""

# Words that describe, shared by every category.
COMMON_COLOURS = [
    "Amber", "Ashen", "Blue", "Bright", "Broken", "Brushed", "Copper", "Crimson", "Dusky", "Early",
    "Faded", "Frosted", "Gilded", "Golden", "Grey", "Hollow", "Honeyed", "Indigo", "Ivory", "Late", "Lunar",
    "Misty", "Molten", "Northern", "Pale", "Paper", "Quiet", "Rusty", "Silver", "Slate", "Smoky", "Solar",
    "Velvet", "Violet", "Warm", "Wild", "Woven",
]

COLOURS = {
    "Bass": ["Deep", "Round", "Rubber", "Iron", "Granite", "Heavy", "Gritty", "Woolly", "Tight", "Muted",
             "Bouncy", "Dusty", "Liquid", "Basalt", "Cellar", "Low", "Thick", "Punchy", "Dark", "Fat",
             "Solid", "Sunken", "Stone", "Oak", "Leaden", "Growling", "Snappy", "Stubborn", "Tar", "Loam"],
    "Lead": ["Singing", "Soaring", "Burning", "Sharp", "Bold", "Reedy", "Piercing", "Lyric", "Fiery", "Vivid",
             "Silken", "Whistling", "Crying", "Daring", "Lofty", "Keen", "Restless", "Brassy", "Glowing",
             "Hot", "Wiry", "Nimble", "Blazing", "Steel", "Tall", "Flying", "Proud", "Lucid"],
    "Pad": ["Soft", "Wide", "Floating", "Drifting", "Dreaming", "Hazy", "Calm", "Gentle", "Endless", "Distant",
            "Slow", "Mellow", "Tender", "Still", "Glassy", "Airy", "Cloudy", "Dim", "Hushed", "Lush",
            "Pastel", "Satin", "Serene", "Shimmering", "Sleepy", "Warm", "Wistful", "Cosy", "Open", "Mild"],
    "Strings": ["Bowed", "Legato", "Tender", "Grand", "Sweeping", "Solemn", "Rosin", "Lush", "Chamber", "Slow",
                "Silken", "Noble", "Autumn", "Elegiac", "Gliding", "Rising", "Sustained", "Lyric", "Full",
                "Gentle", "Wide", "Ardent", "Hall", "Distant", "Warm", "Stately", "Evening", "Long",
                "Faint", "Swelling"],
    "Brass": ["Bright", "Blaring", "Royal", "Brazen", "Punchy", "Bold", "Heroic", "Fanfare", "Tight", "Big",
              "Mellow", "Muted", "Festive", "Marching", "Soaring", "Brassy", "Stabbing", "Swelling",
              "Golden", "Triumphal", "Warm", "Velvet", "Burnished", "Polished", "Parade", "Rising", "Fat",
              "Slow", "Loud", "Wide"],
    "Keys": ["Tine", "Tone-Bar", "Hammered", "Mellow", "Glassy", "Parlour", "Lounge", "Bright", "Soft", "Felt",
             "Electric", "Digital", "Toy", "Ivory", "Struck", "Dusty", "Vintage", "Bell-Tone", "Clear",
             "Smooth", "Wooden", "Tinkling", "Chiming", "Late-Night", "Studio", "Upright", "Muted", "Round",
             "Warm", "Club"],
    "Organ": ["Chapel", "Church", "Gospel", "Rock", "Jazz", "Reed", "Pipe", "Full", "Drawbar", "Percussive",
              "Breathy", "Theatre", "Cathedral", "Vestry", "Parlour", "Fairground", "Street", "Sunday",
              "Smoky", "Swirling", "Wheezing", "Bright", "Soft", "Humming", "Clicking", "Steam", "Roller",
              "Tavern", "Village", "Choir"],
    "Bell": ["Glass", "Crystal", "Temple", "Silver", "Tubular", "Distant", "Clear", "Tiny", "Frozen", "Evening",
             "Harbour", "Garden", "Winter", "Golden", "Chiming", "Ringing", "Pealing", "Gentle", "Bright",
             "Hollow", "Bronze", "Icy", "Starlit", "Tower", "Dew", "Sacred", "Little", "Sparkling", "Shining",
             "Wind"],
    "Pluck": ["Plucked", "Picked", "Snapping", "Bouncing", "Short", "Dry", "Tight", "Nylon", "Wire", "Rubber",
              "Quick", "Dotted", "Bright", "Muted", "Tiny", "Springy", "Skipping", "Clicky", "Crisp", "Popping",
              "Harp", "Glass", "Wooden", "Droplet", "Ticking", "Sparse", "Clipped", "Staccato",
              "Jumping"],
    "Synth": ["Analogue", "Digital", "Vector", "Classic", "Modern", "Retro", "Polished", "Raw",
              "Filtered", "Phasing", "Stacked", "Layered", "Bright", "Dark", "Fizzy", "Buzzing", "Glossy",
              "Chrome", "Plastic", "Electric", "Pixel", "Wired", "Tuned", "Shiny", "Cool", "Square",
              "Sawtooth", "Pulse"],
    "Sweep": ["Rising", "Falling", "Turning", "Opening", "Closing", "Scanning", "Wandering", "Rolling",
              "Spinning", "Circling", "Morphing", "Tidal", "Swirling", "Waving", "Breathing", "Slow",
              "Shifting", "Sliding", "Gliding", "Unfolding", "Evolving", "Flowing", "Sweeping",
              "Winding", "Cycling", "Swaying", "Surging", "Blooming", "Pulsing"],
    "Vox": ["Choral", "Hummed", "Whispered", "Sung", "Vowel", "Chanting", "Breathy", "Robot", "Tiny",
            "Angelic", "Human", "Hollow", "Distant", "Monastic", "Gospel", "Airy", "Soft", "Formant",
            "Talking", "Mumbled", "Spoken", "Cantor", "Evening", "Lullaby", "Temple", "Dark", "Sighing",
            "Glassy", "Child", "Spectral"],
    "Atmosphere": ["Haunted", "Deep", "Frozen", "Abyssal", "Desert", "Arctic", "Nocturnal", "Submerged",
                   "Misty", "Cavernous", "Forgotten", "Sunken", "Endless", "Vast", "Ghostly",
                   "Dusty", "Eerie", "Alien", "Distant", "Drowned", "Stormy", "Silent", "Shadowed", "Twilight",
                   "Lonely", "Glacial", "Smouldering", "Ancient", "Hidden"],
    "Arp": ["Running", "Bouncing", "Cascading", "Tumbling", "Skipping", "Climbing", "Stepping", "Racing",
            "Spiralling", "Ticking", "Looping", "Rolling", "Hopping", "Trickling", "Chasing", "Busy", "Nervous",
            "Clockwork", "Dotted", "Triplet", "Sparkling", "Pixel", "Pulsing", "Rapid", "Circling", "Winding",
            "Rippling", "Counting", "Dancing", "Mechanical"],
    "Percussion": ["Tight", "Dry", "Wooden", "Metal", "Hollow", "Short", "Deep", "Snappy", "Clicky", "Low",
                   "High", "Rattling", "Knocking", "Tapped", "Struck", "Thumping", "Crisp", "Boxy", "Tribal",
                   "Gated", "Booming", "Tin", "Clay", "Bamboo", "Log", "Stone", "Iron", "Paper", "Rim", "Hand"],
    "FX": ["Strange", "Broken", "Alien", "Zapping", "Warped", "Glitchy", "Falling", "Laser", "Sci-Fi",
           "Crackling", "Bubbling", "Howling", "Siren", "Radio", "Static", "Robot", "Wobbly", "Twisted",
           "Dizzy", "Lost", "Random", "Metallic", "Drunken", "Chaotic", "Jittery", "Melting", "Spinning",
           "Haywire", "Squeaky", "Rogue"],
}

NOUNS = {
    "Bass": ["Bass", "Bass", "Bass", "Floor", "Anchor", "Keel", "Root", "Engine", "Pump", "Thud", "Bottom",
             "Ground", "Depths", "Foundation", "Cellar", "Rumble", "Low End", "Sub", "Mover", "Walker",
             "Bassline", "Growl", "Punch", "Bedrock", "Thump", "Drive", "Stomp", "Bounce", "Pulse", "Tow"],
    "Lead": ["Lead", "Lead", "Lead", "Solo", "Voice", "Whistle", "Line", "Melody", "Cry", "Flare", "Blade",
             "Spark", "Flame", "Arrow", "Call", "Horn", "Beam", "Signal", "Sting", "Reed", "Kite", "Comet", "Laser", "Wire", "Streak", "Hook", "Song", "Shout", "Glide"],
    "Pad": ["Pad", "Pad", "Pad", "Cloud", "Haze", "Blanket", "Mist", "Veil", "Glow", "Horizon", "Dream",
            "Field", "Shore", "Breath", "Tide", "Light", "Sky", "Warmth", "Dawn", "Dusk", "Meadow", "Lake",
            "Silk", "Fog", "Aura", "Drift", "Harbour", "Evening", "Bloom", "Haven"],
    "Strings": ["Strings", "Strings", "Strings", "Ensemble", "Section", "Orchestra", "Quartet", "Bows",
                "Violins", "Cellos", "Violas", "Chamber", "Sinfonia", "Serenade", "Elegy", "Adagio", "Sonata",
                "Overture", "Nocturne", "Waltz", "Romance", "Theme", "Hymn", "Lament", "Aria", "Swell",
                "Tapestry", "Sustain", "Suite"],
    "Brass": ["Brass", "Brass", "Brass", "Horns", "Section", "Fanfare", "Stab", "Trumpets", "Trombones",
              "Tuba", "Bugle", "Cornets", "Blast", "Call", "Salute", "Parade", "Herald", "Proclamation",
              "Swell", "Hit", "Ensemble", "Chorus", "March", "Signal", "Band", "Blare", "Greeting", "Flourish",
              "Crown", "Power"],
    "Keys": ["Piano", "Piano", "Keys", "Keys", "E-Piano", "Clavier", "Celeste", "Spinet", "Tines", "Bars",
             "Reeds", "Keyboard", "Upright", "Toy Piano", "Music Box", "Ballad", "Chords", "Lounge", "Comp",
             "Suite", "Recital", "Etude", "Nocturne", "Prelude", "Hammer", "Felt", "Glass Keys", "Ivories",
             "Tinkle", "Tone"],
    "Organ": ["Organ", "Organ", "Organ", "Drawbars", "Pipes", "Harmonium", "Reed Organ", "Chapel", "Manual",
              "Stops", "Registers", "Combo", "Calliope", "Hymn", "Choral", "Bellows", "Tonewheel", "Console",
              "Flute Stop", "Mixture", "Principal", "Diapason", "Swell", "Carousel", "Accordion", "Squeeze",
              "Wheeze", "Voluntary", "Chorale", "Fairground"],
    "Bell": ["Bells", "Bell", "Chimes", "Carillon", "Gong", "Glocken", "Peal", "Chime", "Toll", "Tingle",
             "Ring", "Celesta", "Tines", "Dewdrops", "Sparkle", "Icicles", "Crystals", "Ringer", "Beacon",
             "Lantern", "Belfry", "Temple", "Wind Chime", "Music Box", "Ting", "Dingle", "Jingle", "Bowl",
             "Plate", "Star"],
    "Pluck": ["Pluck", "Pluck", "Pluck", "Harp", "Strings", "Picks", "Pizzicato", "Zither",
              "Mandolin", "Lute", "Dulcimer", "Snap", "Drops", "Rain", "Pops", "Bounce", "Plink", "Twang",
              "Flick", "Strum", "Tick", "Koto", "Sitar", "Spring", "Marbles", "Pebbles", "Beads", "Raindrops",
              "Clicks"],
    "Synth": ["Synth", "Synth", "Synth", "Poly", "Stack", "Chord", "Comp", "Stab", "Brass Synth", "Tone",
              "Module", "Patch", "Signal", "Machine", "Vector", "Layer",
              "Voice", "Power", "Hit", "Sweep", "Saw", "Square", "Pulse", "Buzz", "Glow", "Sheen", "Spark"],
    "Sweep": ["Sweep", "Sweep", "Sweep", "Scan", "Tide", "Wave", "Motion", "Cycle", "Spiral",
              "Turn", "Morph", "Current", "Drift", "Flow", "Journey", "Passage", "Glide", "Swell", "Surge",
              "Arc", "Pendulum", "Loop", "Phase", "Shift", "Voyage", "Wind", "Whirl", "Path"],
    "Vox": ["Voices", "Voices", "Choir", "Chorus", "Vowels", "Chant", "Hum", "Ahh", "Ooh", "Aah", "Singers",
            "Whisper", "Breath", "Throat", "Mouth", "Lips", "Cantus", "Psalm", "Hymn", "Vocal", "Talker",
            "Speaker", "Phonemes", "Syllables", "Sighs", "Lullaby", "Madrigal", "Carol", "Anthem", "Calls"],
    "Atmosphere": ["Space", "Cave", "Void", "Deep", "Abyss", "Landscape", "Depths", "Ether", "Cosmos",
                   "Wasteland", "Tundra", "Forest", "Ocean", "Canyon", "Grotto", "Ruins", "Fog Bank", "Storm", "Underworld", "Crypt", "Station", "Signal", "Drone", "Hum", "Realm",
                   "Expanse", "Shadows", "Reverie"],
    "Arp": ["Sequence", "Sequence", "Run", "Steps", "Cascade", "Pattern", "Loop", "Cycle", "Ladder",
            "Spiral", "Motor", "Clock", "Machine", "Ripple", "Chase", "Pulse", "Figure", "Ostinato", "Drops",
            "Sparks", "Gears", "Stairs", "Rain", "Wheel", "Spinner", "Runner", "Trail", "Echoes",
            "Grid"],
    "Percussion": ["Drum", "Drum", "Tom", "Kick", "Snare", "Hat", "Clap", "Block", "Conga", "Bongo", "Tabla",
                   "Timbale", "Cowbell", "Clave", "Shaker", "Rim", "Perc", "Hit", "Knock", "Thump", "Tap",
                   "Crash", "Gong", "Anvil", "Logs", "Kit", "Toms", "Pipe", "Marimba", "Tick"],
    "FX": ["Zap", "Laser", "Alarm", "Siren", "Signal", "Transmission", "Glitch", "Noise", "Bleep", "Bubble",
           "Storm", "Machine", "Engine", "Drone", "Warp", "Portal", "Sonar", "Radar", "Beacon", "Robot",
           "Insect", "Creature", "Ghost", "Rocket", "Meteor", "Spiral", "Riser", "Drop", "Rumble"],
}

# More colouring words, drawn when a word of the lists above already colours
# WORD_LIMIT names (see spread_words); the first draw of every name keeps to
# the lists above, so the seeded draws of the sounds stay as they are.
MORE_COMMON_COLOURS = [
    "Ochre", "Umber", "Russet", "Tawny", "Sepia", "Saffron", "Scarlet", "Coral", "Teal", "Pewter", "Linen",
    "Flaxen", "Mossy", "Dappled", "Dewy", "Feathered", "Lacquered", "Marbled", "Smoked", "Sooty", "Wintry",
    "Rainy", "Gleaming", "Glinting", "Ember", "Fallow", "Sandy", "Chalky", "Inky", "Cinder", "Briny",
    "Weathered", "Tarnished", "Kindled", "Starry", "Salted", "Sunlit", "Moonlit", "Frayed", "Rainswept", "Cedar",
    "Birch", "Willow", "Vernal", "Burnt", "Clouded", "Speckled", "Rippled", "Velveteen", "Glimmering",
]

MORE_COLOURS = {
    "Bass": ["Brawny", "Burly", "Sludgy", "Murky", "Rumbling", "Gravel", "Hefty", "Grounded", "Chunky", "Boggy"],
    "Lead": ["Shrill", "Searing", "Agile", "Eager", "Urgent", "Gallant", "Lilting", "Spirited", "Brilliant",
             "Ringing"],
    "Pad": ["Downy", "Balmy", "Placid", "Tranquil", "Feathery", "Cushioned", "Lulling", "Soothing", "Dozing",
            "Woollen"],
    "Strings": ["Cantabile", "Tremulous", "Yearning", "Graceful", "Poised", "Stirring", "Pensive", "Sonorous",
                "Longing", "Singing"],
    "Brass": ["Regal", "Ceremonial", "Martial", "Jubilant", "Rousing", "Clarion", "Lusty", "Stately", "Gallant",
              "Glorious"],
    "Keys": ["Saloon", "Cafe", "Lamplit", "Porch", "Sparkly", "Tinny", "Candlelit", "Attic", "Plinking",
             "Nightly"],
    "Organ": ["Hymnal", "Abbey", "Mission", "Minster", "Seaside", "Boardwalk", "Revival", "Evensong", "Pumped",
              "Reedy"],
    "Bell": ["Frosty", "Festive", "Tinkly", "Vesper", "Silvery", "Lucent", "Pure", "Twinkling", "Chapel",
             "Midnight"],
    "Pluck": ["Flicked", "Strummed", "Twangy", "Prickly", "Zippy", "Pert", "Brisk", "Dainty", "Nippy", "Pinched"],
    "Synth": ["Neon", "Synthetic", "Binary", "Circuit", "Voltage", "Diode", "Transistor", "Silicon", "Quartz",
              "Laser"],
    "Sweep": ["Orbiting", "Ebbing", "Tilting", "Veering", "Looming", "Undulating", "Roaming", "Meandering",
              "Drifting", "Wheeling"],
    "Vox": ["Murmured", "Crooning", "Cooing", "Intoned", "Keening", "Cloister", "Vesper", "Lilting", "Psalmic",
            "Choirloft"],
    "Atmosphere": ["Brooding", "Murky", "Desolate", "Windswept", "Barren", "Boreal", "Starless", "Moonless",
                   "Sombre", "Foggy"],
    "Arp": ["Twinkling", "Scurrying", "Darting", "Fluttering", "Whirring", "Pattering", "Zigzag", "Bubbly",
            "Hurried", "Flickering"],
    "Percussion": ["Thudding", "Clanking", "Tinny", "Slapped", "Muffled", "Rapping", "Pattering", "Skinned",
                   "Rattled", "Clacking"],
    "FX": ["Fizzing", "Sparking", "Garbled", "Scrambled", "Unhinged", "Feral", "Spooky", "Bleeping", "Cosmic",
           "Wayward"],
}

WORD_LIMIT = 15  # names one colouring word may carry across the library


# Makers, products, people and the like: never part of a name.
DENIED = [
    "moog", "korg", "roland", "yamaha", "casio", "oberheim", "sequential", "prophet", "jupiter", "juno",
    "fairlight", "synclavier", "ppg", "waldorf", "emu", "emulator", "mellotron", "hammond", "leslie",
    "rhodes", "wurlitzer", "wurli", "clavinet", "hohner", "steinway", "bosendorfer", "stradivari", "vangelis",
    "jarre", "kraftwerk", "numan", "solina", "arp", "odyssey", "polysix", "kronos", "triton", "nord",
    "virus", "andromeda", "blofeld", "minimoog", "taurus", "polaris", "sirius", "matrix-12", "dx7", "tb-303",
    "303", "808", "909", "microwave", "wavestation", "chroma", "elka", "crumar", "ensoniq", "akai", "kurzweil",
    "alesis", "novation", "arturia", "buchla", "serum", "massive", "sylenth", "omnisphere", "popcorn",
    "oxygene", "equinoxe", "axel", "vocoder",
]


def contains_denied(name):
    words = name.lower().replace("-", " ").split()
    joined = name.lower()
    return any(w in DENIED for w in words) or any(d in joined for d in DENIED if len(d) > 4)


def make_name(r, category, taken, extra_colours=()):
    """A fresh name for a preset of `category`, not in `taken` (lower case)."""
    colours = COLOURS[category] + COMMON_COLOURS + list(extra_colours)
    nouns = NOUNS[category]
    for _ in range(400):
        name = r.pick(colours) + " " + r.pick(nouns)
        if name.lower() not in taken and not contains_denied(name) and name.split()[0] != name.split()[-1]:
            taken.add(name.lower())
            return name
    raise RuntimeError("out of names for " + category)


def unique_across(banks, seed_of, rand):
    """Renames every preset whose name an earlier bank already has, in library
    order, so that a name finds one sound. The new name is drawn for the
    preset's category from a generator seeded by its bank and old name, so
    it does not depend on other renames. Returns {(bank, old): new}."""
    seen = set()
    renamed = {}
    for bank in banks:
        in_bank = {p.name.lower() for p in bank.presets}
        for preset in bank.presets:
            if preset.name.lower() in seen and preset.category in NOUNS:
                taken = seen | in_bank
                new = make_name(rand(seed_of(bank.name + "/" + preset.name)), preset.category, taken)
                renamed[(bank.name, preset.name)] = new
                in_bank.add(new.lower())
                preset.name = new
        seen |= {p.name.lower() for p in bank.presets}
    return renamed


def colour_of(name):
    return name.split(" ", 1)[0]


def spread_words(banks, seed_of, rand):
    """Gives the colouring word of a name to WORD_LIMIT presets at most: in
    library order, the first WORD_LIMIT presets keep a word, every later one
    gets another word of its category (the lists above and the MORE_ lists)
    that is still under the limit, keeping its noun. The draw is seeded by
    the preset's bank and name. Returns {(bank, old): new}."""
    uses = {}
    keep = set()
    for bank in banks:
        for n, preset in enumerate(bank.presets):
            word = colour_of(preset.name)
            if uses.get(word, 0) < WORD_LIMIT:
                uses[word] = uses.get(word, 0) + 1
                keep.add((bank.name, n))
    taken = {p.name.lower() for bank in banks for p in bank.presets}
    renamed = {}
    for bank in banks:
        for n, preset in enumerate(bank.presets):
            if (bank.name, n) in keep:
                continue
            r = rand(seed_of(bank.name + "/" + preset.name + "/word"))
            words = [w for w in COLOURS[preset.category] + COMMON_COLOURS + MORE_COMMON_COLOURS
                     + MORE_COLOURS[preset.category] if uses.get(w, 0) < WORD_LIMIT]
            noun = preset.name.split(" ", 1)[1]
            for _ in range(400):
                word = r.pick(words)
                name = word + " " + noun
                if name.lower() not in taken and not contains_denied(name) and word != noun.split()[-1]:
                    break
            else:
                raise RuntimeError("out of words for " + preset.name)
            uses[word] = uses.get(word, 0) + 1
            taken.add(name.lower())
            renamed[(bank.name, preset.name)] = name
            preset.name = name
    return renamed
