# The benchmark's scenarios, shared by scripts/bench.sh and the picture check
# (tests/smoke/smoke_batch_pictures.sh): each a frame count and a fixed input script.
bench_scenario_names="arrival station battle galactic solar design shops jump descent city ring low"

scenario_frames() {
    case $1 in
        arrival) echo 300 ;; station) echo 400 ;; battle) echo 600 ;; galactic) echo 400 ;;
        shops) echo 300 ;;
        solar) echo 300 ;; design) echo 300 ;; jump) echo 360 ;; descent) echo 1200 ;;
        city) echo 600 ;; ring) echo 800 ;; low) echo 900 ;; *) echo 0 ;;
    esac
}
write_script() { # scenario, file
    {
        echo "0 mouse 640 512 0"
        case $1 in
            arrival) ;;
            station)
                echo "2 near station 0"
                # Four rings of five ships between the player and the station.
                for ring in 0 1 2 3; do
                    for k in 0 1 2 3 4; do
                        x=$(((k - 2) * 180)) y=$(((ring % 2) * 160 - 80)) z=$((250 + ring * 150))
                        echo "3 place $((ring % 2 ? 2 : 4)) 2 $x $y $z"
                    done
                done ;;
            battle)
                echo "2 near planet 1"
                echo "3 place 4 7 -600 0 3600 81"
                echo "3 place 4 7 600 200 4000 81"
                echo "3 place 4 7 0 -300 3800 81"
                echo "3 place 4 5 -400 100 2200 81"
                echo "3 place 4 5 400 -100 2600 81"
                echo "3 place 4 5 0 0 2000 81"
                echo "4 ship target last"
                echo "10 mouse 0 0 1"
                for f in 20 120 220 320 420; do
                    echo "$f key DIK_$(((f - 20) / 100 + 1)) down"
                    echo "$((f + 1)) key DIK_$(((f - 20) / 100 + 1)) up"
                done
                echo "590 mouse 0 0 0" ;;
            galactic)
                echo "2 key DIK_F2 down"
                echo "3 key DIK_F2 up"
                for ((f = 10; f < 380; f += 4)); do
                    echo "$f pointer $((100 + (f * 7) % 1080)) $((150 + (f * 3) % 700))"
                done
                echo "200 pointer 640 512"
                echo "201 mouse 0 0 1"
                echo "202 mouse 0 0 0"
                echo "300 ship select 59803" ;;
            solar)
                echo "2 key DIK_F1 down"
                echo "3 key DIK_F1 up" ;;
            design)
                echo "2 key DIK_F6 down"
                echo "3 key DIK_F6 up" ;;
            shops)
                echo "2 near station 0"
                echo "4 ship dock 0"
                echo "10 key DIK_G down"
                echo "11 key DIK_G up"
                echo "14 key DIK_B down"
                echo "15 key DIK_B up" ;;
            jump)
                echo "60 jump 59803"
                echo "160 jump 32349"
                echo "260 jump 3821" ;;
            descent) # planet 1's radius is 118000
                echo "2 near planet 1 177000"
                echo "402 near planet 1 23600"
                echo "802 near planet 1 7080" ;;
            city)
                echo "2 near city 1 1 3000 700" ;;
            ring)
                echo "5 jump 0"
                echo "300 near ring 6" ;;
            low)
                echo "2 near planet 1 500 3000 800" ;;
        esac
    } > "$2"
}

